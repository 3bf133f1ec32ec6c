/*
 * Turns the engine's current scene and GUI into one frame of the renderer. draw() empties the
 * lists kept in members, reads settings and camera, then lets collect() walk the object tree and
 * fill lights, draws, particles and widgets. Only after the walk does it submit: beginFrame,
 * meshes, particles, endScene with the camera's effects, then the overlays from widgets to GUI to
 * statistics. Mesh handles are cached by name here and also on the components, tagged with the
 * renderer's id.
 */
#include "engine/render/Presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Gltf.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

namespace nr {

namespace {

gfx::Mat4 modelOf(const Object& o) { return gfx::Mat4::trs(o.position(), o.rotation(), o.lossyScale()); }

// 0 is left and 2 is right; 1 and any other value centre the text.
gfx::TextAnchor anchorOf(int align) {
    return align == 0 ? gfx::TextAnchor::MiddleLeft : align == 2 ? gfx::TextAnchor::MiddleRight : gfx::TextAnchor::MiddleCenter;
}

Rect scaled(Rect r, float sx, float sy) { return {r.x * sx, r.y * sy, r.w * sx, r.h * sy}; }

std::string resolveTexture(std::string_view name, std::string& err) { return Assets::get().resolve(Texture::kKind, name, err); }

}  // namespace

// Gives the renderer the lookup from texture names to paths, which goes through Assets.
Presenter::Presenter(gfx::Renderer& r) : r_(r) { r_.setTextureResolver(&resolveTexture); }

gfx::TextureId Presenter::textureAt(const std::string& path) { return r_.textureFile(path); }

// Built-in names win over mesh assets of the same name. The result is cached under the name, 0 for
// a failure included; `owner` just names the object in the error message.
gfx::MeshId Presenter::meshFor(const std::string& name, const Object& owner) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    gfx::MeshId id = 0;
    gfx::Primitive p;
    if (gfx::primitiveByName(name, p)) {
        id = r_.primitive(p);
    } else {
        std::string err;
        std::string path = Assets::get().resolve("mesh", name, err);
        gfx::MeshData data;
        if (path.empty()) log().error("object \"{}\": mesh \"{}\": {}", owner.path(), name, err);
        else if (!gfx::loadGltf(path, data, &err)) log().error("object \"{}\": {}", owner.path(), err);
        else id = r_.uploadMesh(data);
    }
    meshes_.emplace(name, id);  // a broken mesh is reported once and not drawn
    return id;
}

// A model draws each of its meshes: a skinned one with its joints' matrices, the others at their
// node's pose.
void Presenter::collectModel(SkinnedMeshRenderer& sk, Object& o) {
    const gfx::ModelData* model = sk.model();
    if (!model) return;
    // Handles belong to one renderer, so another id means fetching them again. The key, such as
    // "fox.glb#mesh0", lets objects with the same model source share one upload.
    if (sk.gpuMeshesOwner != r_.id()) {
        sk.gpuMeshes.clear();
        for (size_t i = 0; i < model->meshes.size(); ++i) {
            std::string key = model->source + "#mesh" + std::to_string(i);
            auto it = meshes_.find(key);
            gfx::MeshId id = it != meshes_.end() ? it->second : r_.uploadMesh(model->meshes[i]);
            meshes_.emplace(key, id);
            sk.gpuMeshes.push_back(id);
        }
        sk.gpuMeshesOwner = r_.id();
    }
    sk.nodePoses(poses_);
    gfx::Mat4 world = modelOf(o);
    for (size_t i = 0; i < model->nodes.size(); ++i) {
        const gfx::ModelNode& n = model->nodes[i];
        // Skips nodes without a mesh (-1), indices beyond the list and meshes whose handle is 0.
        if (n.mesh < 0 || n.mesh >= int(sk.gpuMeshes.size()) || !sk.gpuMeshes[n.mesh]) continue;
        gfx::DrawItem d{sk.gpuMeshes[n.mesh], world, &sk.material()};
        d.castShadows = sk.castShadows;
        // A skinned draw keeps the object's matrix and leaves out its node's pose, as glTF places
        // such a mesh by its joints alone.
        if (n.skin >= 0) {
            sk.jointMatrices(n.skin, poses_, jointScratch_);
            // Notes positions, not pointers, because joints_ may move as it grows. It must come
            // before the insert and the push_back below, while both sizes still name where this
            // draw and its matrices will start. Two skins of 20 and 30 joints start at 0 and 20.
            jointDraws_.push_back({draws_.size(), joints_.size(), jointScratch_.size()});
            joints_.insert(joints_.end(), jointScratch_.begin(), jointScratch_.end());
        } else {
            d.model = world * poses_[i];
        }
        draws_.push_back(d);
        ++stats_.meshes;
    }
}

void Presenter::collect(Object& o, float guiScale, int dw, int dh) {
    // Returning here also leaves out the children, so an inactive object hides its whole subtree.
    if (!o.activeInHierarchy()) return;
    for (auto& cp : o.components()) {
        Component* c = cp.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* l = c->as<Light>()) {
            gfx::LightDesc d;
            // Converted by number, so both enums must list the kinds in the same order.
            d.kind = static_cast<gfx::LightKind>(static_cast<int>(l->lightKind()));
            d.position = o.position();
            d.direction = o.forward();
            d.color = l->color;
            d.intensity = l->intensity;
            d.range = l->range;
            d.spotAngle = l->spotAngle;
            d.shadows = l->castsShadows();
            frame_.lights.push_back(d);
            ++stats_.lights;
        } else if (auto* sk = c->as<SkinnedMeshRenderer>()) {
            collectModel(*sk, o);
        } else if (auto* m = c->as<MeshRenderer>()) {
            // Looked up again if the renderer or the mesh name changed. A failed lookup is
            // remembered as well: gpuMesh stays 0 and the object is skipped without a new attempt
            // each frame.
            if (m->gpuOwner != r_.id() || m->gpuMeshFor != m->mesh) {
                m->gpuMesh = meshFor(m->mesh, o);
                m->gpuMeshFor = m->mesh;
                m->gpuOwner = r_.id();
            }
            if (m->gpuMesh) {
                draws_.push_back({m->gpuMesh, modelOf(o), &m->material()});
                ++stats_.meshes;
            }
        } else if (auto* ps = c->as<ParticleSystem>()) {
            const auto& live = ps->particles();
            // Rounded up, so a share above 0 still shows a lone particle: 10 at 0.25 give 3. The
            // share must not exceed 1, or the loop would read past the live particles.
            size_t n = static_cast<size_t>(std::ceil(live.size() * particleShare_));
            size_t first = particles_.size();
            for (size_t i = 0; i < n; ++i) {
                const auto& p = live[i];
                // Alpha falls in a straight line over the lifetime: at age 1 of 4 a particle keeps
                // 0.75 of its start alpha.
                float fade = 1 - p.age / p.life;
                Color col = ps->startColor;
                col.a *= fade;
                particles_.push_back({p.position, ps->startSize, col});
            }
            if (n) {
                // The batch holds an index into particles_, which later systems may still enlarge
                // and move. Texture 0 stands for none.
                batches_.push_back({first, n, ps->texture ? textureAt(ps->texture->path) : 0, ps->additive});
                stats_.particles += static_cast<int>(n);
            }
        } else if (auto* w = c->as<UIWidget>()) {
            gfx::OverlayItem it;
            // Widgets are laid out in display pixels and then scaled to the size of the drawn
            // picture.
            it.rect = scaled(w->screenRect(dw, dh), guiScale, guiScale);
            it.tint = w->color;
            it.depth = -w->depth;  // the widget kit puts higher depths on top
            if (auto* lbl = w->as<UILabel>()) {
                if (lbl->backing.a > 0) {
                    // The plate first: at the same depth the label is drawn after it.
                    gfx::OverlayItem plate = it;
                    plate.kind = gfx::OverlayItem::Kind::Sprite;
                    plate.tint = lbl->backing;
                    plate.texture = 0;
                    plate.fillAmount = 1;
                    widgets_.push_back(plate);
                }
                it.kind = gfx::OverlayItem::Kind::Label;
                it.text = lbl->text;
                // dh times guiScale is the render height, so text takes up the same share of the
                // picture at any render size.
                it.style.size = lbl->fontSize * float(dh) / UIWidget::kReferenceHeight * guiScale;
                it.style.bold = lbl->bold;
                it.style.anchor = anchorOf(lbl->align);
            } else if (auto* spr = w->as<UISprite>()) {
                it.kind = gfx::OverlayItem::Kind::Sprite;
                it.texture = spr->texture ? textureAt(spr->texture->path) : 0;
                it.fillAmount = spr->fillAmount;
                it.fill = gfx::FillMethod::Horizontal;
            } else if (w->is<UIButton>() && !o.get<UISprite>()) {
                it.kind = gfx::OverlayItem::Kind::Button;  // a button without a sprite of its own
            } else {
                continue;
            }
            widgets_.push_back(std::move(it));
            // A label counts once, with or without its plate.
            ++stats_.widgets;
        }
    }
    for (Object* ch : o.children()) collect(*ch, guiScale, dw, dh);
}

void Presenter::draw(Engine& e) {
    stats_ = {};
    const RenderSettings& rs = e.render();
    r_.setRenderSize(std::max(1, rs.renderWidth), std::max(1, rs.renderHeight));
    // At least 1, since guiScale divides by dh.
    const int dw = std::max(1, rs.displayWidth), dh = std::max(1, rs.displayHeight);
    // The GUI is laid out in display pixels; the picture may be drawn smaller.
    const float guiScale = float(r_.height()) / float(dh);
    const QualityLevel& q = qualityLevel(rs.qualityLevel);
    particleShare_ = q.particleShare;

    // These lists live on between frames to be refilled; without clearing, the last frame's lights
    // and draws would show up again.
    frame_.lights.clear();
    frame_.maxPixelLights = q.pixelLights;
    frame_.shadowMaps = q.shadowMaps;
    frame_.shadowResolution = q.shadowResolution;
    frame_.shadowFilter = q.shadowFilter;
    frame_.time = static_cast<float>(e.time().unscaledTime);
    // Defaults for a scene without a RenderEnvironment; a current one replaces ambient and fog
    // further down.
    frame_.ambient = {0.06f, 0.06f, 0.075f, 1};
    frame_.fog = {};
    effects_.clear();
    widgets_.clear();
    gui_.clear();
    particles_.clear();
    draws_.clear();
    batches_.clear();
    joints_.clear();
    jointDraws_.clear();

    Scene* s = e.scene();
    Camera* cam = s ? Camera::viewing() : nullptr;
    if (cam) {
        const Object& co = cam->object();
        frame_.camera.position = co.position();
        frame_.camera.rotation = co.rotation();
        frame_.camera.fieldOfView = cam->fieldOfView;
        frame_.camera.nearClip = cam->nearClipPlane;
        frame_.camera.farClip = cam->farClipPlane;
        frame_.camera.clearColor = cam->backgroundColor;
        stats_.camera = true;
        // Effects reach endScene in the order of the camera's components, so reordering those
        // reorders the list.
        for (auto& c : co.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* b = c->as<BlurEffect>()) effects_.push_back(gfx::BlurSettings{b->iterations, b->blurSpread});
            else if (auto* b = c->as<BloomEffect>()) effects_.push_back(gfx::BloomSettings{b->threshold, b->intensity, b->blurIterations});
            else if (auto* g = c->as<ColorGrading>())
                effects_.push_back(gfx::ColorGradingSettings{g->exposure, g->contrast, g->saturation, g->tint, g->vignette});
            else if (auto* n = c->as<NightVision>())
                effects_.push_back(gfx::NightVisionSettings{n->tint, n->brightness, n->noise, n->vignette, n->scanlines});
            else if (auto* n = c->as<NoiseAndScratches>())
                effects_.push_back(gfx::NoiseAndScratchesSettings{n->grainIntensityMin, n->grainIntensityMax, n->grainSize,
                                                                  n->scratchIntensityMin, n->scratchIntensityMax, n->scratchFPS,
                                                                  n->scratchJitter, n->monochrome});
            else if (auto* t = c->as<TapeDistortion>())
                effects_.push_back(gfx::TapeDistortionSettings{t->jitter, t->wave, t->chroma, t->noise, t->scanlines, t->tracking});
        }
        stats_.effects = static_cast<int>(effects_.size());
    } else {
        frame_.camera = {};  // no camera: the world is not drawn, the GUI still is
    }
    if (RenderEnvironment* env = s ? RenderEnvironment::current() : nullptr) {
        frame_.ambient = env->ambientColor;
        frame_.fog = {env->fog, env->fogColor, env->fogDensity};
    }
    // Gather first: the frame's lights must be known before anything is drawn.
    if (s)
        for (Object* root : s->roots()) collect(*root, guiScale, dw, dh);
    // The joint arrays are complete now; the draws point into them until the scene is drawn.
    for (const JointDraw& j : jointDraws_) {
        // Pointers are set here because joints_ no longer grows this frame; taken during the walk,
        // they could have been left dangling by a later insert.
        draws_[j.draw].joints = joints_.data() + j.first;
        draws_[j.draw].jointCount = static_cast<int>(j.count);
    }
    r_.beginFrame(frame_);
    if (cam) {
        for (const gfx::DrawItem& d : draws_) r_.draw(d);
        for (const ParticleBatch& b : batches_) r_.drawParticles({particles_.data() + b.first, b.count}, b.texture, b.additive);
    } else {
        stats_.meshes = stats_.particles = 0;  // without a camera nothing of the world shows
    }
    r_.endScene(effects_);
    // Read before the overlays are drawn, so these figures leave the widgets and the GUI out.
    stats_.drawCalls = r_.frameStats().drawCalls;
    stats_.triangles = r_.frameStats().triangles;
    stats_.shadowMaps = r_.frameStats().shadowMaps;
    r_.drawOverlay(widgets_);

    // The immediate-mode GUI last: it covers the widgets, and the fader covers everything.
    for (const GuiCommand& g : e.gui().commands()) {
        gfx::OverlayItem it;
        it.rect = scaled(g.rect, guiScale, guiScale);
        it.tint = g.color;
        // Taken as it is, whereas widget depths are negated in collect().
        it.depth = g.depth;
        it.text = g.text;
        it.style.size = 16 * guiScale;
        switch (g.kind) {
        case GuiCommand::Kind::Texture:
            it.kind = gfx::OverlayItem::Kind::Texture;
            it.texture = g.texture ? textureAt(g.texture->path) : 0;
            break;
        case GuiCommand::Kind::Box: it.kind = gfx::OverlayItem::Kind::Box; break;
        case GuiCommand::Kind::Label: it.kind = gfx::OverlayItem::Kind::Label; break;
        }
        gui_.push_back(std::move(it));
    }
    stats_.guiCommands = static_cast<int>(gui_.size());
    r_.drawOverlay(gui_);
    if (rs.showStats) drawStats(e, guiScale);
}

// Frame time is the engine's unscaled step (real time in a window); draw calls are the
// renderer's count for the frame, the overlay's own included.
void Presenter::drawStats(Engine& e, float guiScale) {
    const double ms = e.time().unscaledDeltaTime * 1000.0;
    // The first frame sets the value; after that each new one weighs a tenth. From 16 ms, a frame
    // of 26 ms moves it to 14.4 + 2.6 = 17 ms.
    smoothedMs_ = smoothedMs_ <= 0 ? ms : smoothedMs_ * 0.9 + ms * 0.1;
    // The panel itself is drawn after this count is taken, hence the extra 1.
    const int calls = r_.drawCalls() + 1;
    StatsWindow& w = statsWindow_;
    w.seconds += e.time().unscaledDeltaTime;
    w.worst = std::max(w.worst, ms);
    ++w.frames;
    w.drawCalls += calls;
    // Logs once at least 5 seconds have added up, then starts a new window: 300 frames in 5 s
    // average 16.7 ms. `w` is a reference, so clearing it resets the member.
    if (w.seconds >= 5) {
        char line[160];
        std::snprintf(line, sizeof line, "[stats] frame %.1f ms on average, %.1f ms at worst, %.0f draw calls a frame, %d meshes, %d widgets",
                      w.seconds * 1000.0 / double(w.frames), w.worst, double(w.drawCalls) / double(w.frames), stats_.meshes,
                      stats_.widgets);
        log().info("{}", line);
        w = {};
    }
    statsItems_.clear();
    gfx::OverlayItem back;
    back.kind = gfx::OverlayItem::Kind::Box;
    back.rect = {8 * guiScale, 8 * guiScale, 330 * guiScale, 34 * guiScale};
    back.tint = {0, 0, 0, 0.7f};
    statsItems_.push_back(back);
    gfx::OverlayItem text;
    text.kind = gfx::OverlayItem::Kind::Label;
    text.rect = {16 * guiScale, 8 * guiScale, 320 * guiScale, 34 * guiScale};
    text.style.size = 18 * guiScale;
    text.style.anchor = gfx::TextAnchor::MiddleLeft;
    text.style.color = {1, 1, 0.6f, 1};
    char label[64];
    // The rate comes from the smoothed time, 20 ms reading as 50 fps. The test for zero avoids
    // dividing by it when no time has passed yet.
    std::snprintf(label, sizeof label, "%.1f ms  %.0f fps  %d draws", smoothedMs_, smoothedMs_ > 0 ? 1000.0 / smoothedMs_ : 0.0,
                  calls);
    text.text = label;
    statsItems_.push_back(std::move(text));
    lastDrawCalls_ = calls;
    r_.drawOverlay(statsItems_);
}

bool writeScreenshot(Engine& e, Presenter& p, const std::string& path, std::string* error) {
    // Draws a complete frame of its own before reading back, so the picture shows the current
    // state, with the statistics panel if that is switched on. Success and error text come from
    // savePng.
    p.draw(e);
    gfx::Image img = p.renderer().readPixels();
    return gfx::savePng(path, img, error);
}

}  // namespace nr
