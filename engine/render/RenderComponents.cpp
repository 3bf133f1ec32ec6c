/*
 * Gives the render-state components their behaviour: scene data fills their fields through the
 * registrations at the top, awake() checks or copies those values, and static lookups such as
 * Camera::main() pick the component that counts. Cameras, environments and particle systems enter
 * a per-scene list in onEnable and leave it in onDisable, and the lookups and the particle step
 * read those lists instead of walking the scene. RenderSystem advances the listed particle systems
 * and turns a pointer position into a ray from the main camera. A particle system draws its
 * randomness from its own state, so the order of its random calls is part of its result.
 */
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/core/System.h"
#include "engine/core/Log.h"
#include "engine/render/MeshData.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(Light, "Component",
    NR_FIELD(kind), NR_FIELD(intensity), NR_FIELD(color), NR_FIELD(range), NR_FIELD(spotAngle), NR_FIELD(shadows))

NR_REGISTER(Camera, "Component",
    NR_FIELD(fieldOfView), NR_FIELD(nearClipPlane), NR_FIELD(farClipPlane), NR_FIELD(backgroundColor),
    NR_FIELD(depth), NR_FIELD(clearFlags), NR_FIELD(isMain))

NR_REGISTER(MeshRenderer, "Component",
    NR_FIELD(mesh), NR_FIELD(shader), NR_FIELD(color), NR_FIELD(mainTexture), NR_FIELD(mainTextureOffset),
    NR_FIELD(mainTextureScale), NR_FIELD(emissionColor),
    NR_PROP("materialShader", materialShader), NR_PROP("dissolvePower", dissolvePower))

NR_REGISTER(ParticleSystem, "Component",
    NR_FIELD(emission), NR_FIELD(loop), NR_FIELD(playOnAwake), NR_FIELD(duration), NR_FIELD(rate), NR_FIELD(burst),
    NR_FIELD(lifetime), NR_FIELD(startSpeed), NR_FIELD(startSize), NR_FIELD(startColor), NR_FIELD(gravity),
    NR_FIELD(spreadAngle), NR_FIELD(maxParticles), NR_FIELD(additive), NR_FIELD(texture), NR_FIELD(seed),
    NR_PROP("particleCount", particleCount), NR_PROP("isPlaying", isPlaying), NR_PROP("isEmitting", isEmitting),
    NR_OP(Play), NR_OP(Stop), NR_OP(Clear))

NR_REGISTER(RenderEnvironment, "Component",
    NR_FIELD(ambientColor), NR_FIELD(fog), NR_FIELD(fogColor), NR_FIELD(fogDensity))

NR_REGISTER(ImageEffect, "Component")
NR_REGISTER(BlurEffect, "ImageEffect", NR_FIELD(iterations), NR_FIELD(blurSpread))
NR_REGISTER(BloomEffect, "ImageEffect", NR_FIELD(threshold), NR_FIELD(intensity), NR_FIELD(blurIterations))
NR_REGISTER(ColorGrading, "ImageEffect",
    NR_FIELD(exposure), NR_FIELD(contrast), NR_FIELD(saturation), NR_FIELD(tint), NR_FIELD(vignette))
NR_REGISTER(NightVision, "ImageEffect",
    NR_FIELD(tint), NR_FIELD(brightness), NR_FIELD(noise), NR_FIELD(vignette), NR_FIELD(scanlines))
NR_REGISTER(NoiseAndScratches, "ImageEffect",
    NR_FIELD(grainIntensityMin), NR_FIELD(grainIntensityMax), NR_FIELD(grainSize), NR_FIELD(scratchIntensityMin),
    NR_FIELD(scratchIntensityMax), NR_FIELD(scratchFPS), NR_FIELD(scratchJitter), NR_FIELD(monochrome))
NR_REGISTER(TapeDistortion, "ImageEffect",
    NR_FIELD(jitter), NR_FIELD(wave), NR_FIELD(chroma), NR_FIELD(noise), NR_FIELD(scanlines), NR_FIELD(tracking))

namespace {

// Mesh assets: glTF files under models/. Registered here so that scene data can name them; the
// presenter reads the file itself when it first draws one.
struct MeshAsset : Asset {
    static constexpr const char* kKind = "mesh";
};
const bool gMeshKind = [] {
    // The loader makes an empty MeshAsset and reads no file; what the registration gives is that a
    // name can be resolved under models/ with either extension. It runs while the program's static
    // objects are initialised, and the bool exists only to trigger it.
    Assets::get().registerKind({MeshAsset::kKind, "models", {".gltf", ".glb"},
                                [](const std::string&, const std::string&, std::string&) -> std::shared_ptr<Asset> {
                                    return std::make_shared<MeshAsset>();
                                }});
    return true;
}();

std::string where(const Component& c) {
    const Object& o = c.object();
    std::string scene = Engine::exists() && Engine::current().scene() ? Engine::current().scene()->name() : "?";
    return "scene \"" + scene + "\", object \"" + o.path() + "\", " + c.type().name;
}

// Compares ASCII names without regard to case. The casts to unsigned char are needed because
// std::tolower is undefined for negative values, which a plain char may hold.
bool iequals(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The enabled component of type T that comes first in scene order among those `accept` takes.
// The scene keeps its enabled cameras and environments in a list, so this walks one or two.
template <class T>
T* firstInScene(bool (*accept)(T&)) {
    Scene* s = Engine::exists() ? Engine::current().scene() : nullptr;
    if (!s) return nullptr;
    T* found = nullptr;
    // The order of this list is not relied on: precedes() decides which object comes first, so
    // enabling components in another order does not change the result. The static_cast needs
    // enabledOf() to hand back nothing but T.
    for (Component* c : s->enabledOf(T::staticType())) {
        T& t = *static_cast<T*>(c);
        if (t.isActiveAndEnabled() && accept(t) && (!found || s->precedes(&t.object(), &found->object()))) found = &t;
    }
    return found;
}

}  // namespace

// [SECTION] Light -------------------------------------------------------------------------------

bool Light::castsShadows() const {
    // Text other than on or off, auto included, falls through to the kind, so a misspelt value
    // acts as auto, just as awake() reports.
    if (iequals(shadows, "on")) return true;
    if (iequals(shadows, "off")) return false;
    return lightKind() == Kind::Spot;
}

// Parsed from the string at each call, so a kind changed after awake() takes effect at once.
// Unknown text becomes Point.
Light::Kind Light::lightKind() const {
    if (iequals(kind, "Spot")) return Kind::Spot;
    if (iequals(kind, "Directional")) return Kind::Directional;
    return Kind::Point;
}

// Bad names are only reported and stay in the fields; the fallback happens in lightKind() and
// castsShadows(). A negative range is the one value corrected here.
void Light::awake() {
    if (!iequals(kind, "Point") && !iequals(kind, "Spot") && !iequals(kind, "Directional"))
        log().error("{}: light kind \"{}\" is not Point, Spot or Directional; it shines as a point light", where(*this), kind);
    if (range < 0) range = 0;
    if (!iequals(shadows, "auto") && !iequals(shadows, "on") && !iequals(shadows, "off"))
        log().error("{}: Light.shadows \"{}\" is not auto, on or off; it is taken as auto", where(*this), shadows);
}

// [SECTION] Camera ------------------------------------------------------------------------------

bool Camera::isWorldCamera() const { return !iequals(clearFlags, "depth") && !iequals(clearFlags, "nothing"); }

void Camera::awake() {
    // Interface cameras leave here, so their field of view and clip planes are neither checked nor
    // replaced.
    if (!isWorldCamera()) return;
    if (!iequals(clearFlags, "color") && !iequals(clearFlags, "skybox"))
        log().error("{}: clearFlags \"{}\" is not color, skybox, depth or nothing; it clears to its colour", where(*this), clearFlags);
    // Written as a negated range test so that NaN, which fails every comparison, is replaced too.
    // Near 180 degrees the tangent of the half angle used for rays grows without bound.
    if (!(fieldOfView > 0.5f && fieldOfView < 179)) {
        log().error("{}: fieldOfView {} is out of range; 60 is used", where(*this), fieldOfView);
        fieldOfView = 60;
    }
    if (!(nearClipPlane > 0) || !(farClipPlane > nearClipPlane)) {
        log().error("{}: clip planes {} .. {} do not make a view; 0.3 .. 1000 are used", where(*this), nearClipPlane, farClipPlane);
        nearClipPlane = 0.3f;
        farClipPlane = 1000;
    }
}

// Two full passes: an enabled camera with isMain wins even over a tagged one that comes earlier in
// the scene. Interface cameras are not excluded here, unlike in viewing().
Camera* Camera::main() {
    if (Camera* c = firstInScene<Camera>([](Camera& c) { return c.isMain; })) return c;
    return firstInScene<Camera>([](Camera& c) { return c.object().compareTag("MainCamera"); });
}

Camera* Camera::viewing() {
    Scene* s = Engine::exists() ? Engine::current().scene() : nullptr;
    if (!s) return nullptr;
    Camera* best = nullptr;
    for (Component* comp : s->enabledOf(staticType())) {
        auto* c = static_cast<Camera*>(comp);
        if (!c->isActiveAndEnabled() || !c->isWorldCamera()) continue;
        // Highest depth; on a tie the first in scene order.
        if (!best || c->depth > best->depth || (c->depth == best->depth && s->precedes(&c->object(), &best->object())))
            best = c;
    }
    return best;
}

// This entry in the scene's enabled list is what main() and viewing() search; a camera that is not
// noted is not found by them.
void Camera::onEnable() { object().scene().noteEnabled(*this, true); }
void Camera::onDisable() { object().scene().noteEnabled(*this, false); }

// Without an engine the screen is taken as 1280 by 720. With one, sizes are held at 1 or more so
// that the divisions below stay defined.
Ray Camera::guiPointToRay(Vec2 p) const {
    float w = 1280, h = 720;
    if (Engine::exists()) {
        w = float(std::max(1, Engine::current().render().displayWidth));
        h = float(std::max(1, Engine::current().render().displayHeight));
    }
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A point on the plane one unit ahead of the camera. At 60 degrees and 1280 x 720, t is 0.577:
    // the centre gives (0, 0, 1) and the top right corner (1.026, 0.577, 1). The y term is
    // reversed because GUI coordinates grow downwards.
    Vec3 local{(2 * p.x / w - 1) * t * (w / h), (1 - 2 * p.y / h) * t, 1};
    Ray r;
    r.direction = (object().rotation() * local).normalized();
    // Starts the ray on the near plane, not at the eye. The normalized z is the cosine of the
    // angle to the view axis, so slanted rays go further: with the near plane at 0.3, the corner
    // ray above starts 0.3 / 0.647 = 0.46 from the camera.
    r.origin = object().position() + r.direction * (nearClipPlane / std::max(1e-6f, local.normalized().z));
    return r;
}

Ray Camera::screenPointToRay(Vec2 p) const {
    float h = Engine::exists() ? float(Engine::current().render().displayHeight) : 720.0f;
    return guiPointToRay({p.x, h - p.y});
}

// The inverse of screenPointToRay(): the world point is brought into camera space, divided by its
// depth and scaled to pixels. A point straight ahead at distance 5 on a 1280 x 720 screen gives
// (640, 360, 5).
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    float w = 1280, h = 720;
    if (Engine::exists()) {
        w = float(std::max(1, Engine::current().render().displayWidth));
        h = float(std::max(1, Engine::current().render().displayHeight));
    }
    Vec3 local = object().rotation().inverse() * (world - object().position());
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A point in the camera's own plane has no projection, and dividing by its depth would blow
    // up. Behind the camera z is negative and x and y come out mirrored, so callers must look at z
    // before using them.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    float nx = local.x / (local.z * t * (w / h)), ny = local.y / (local.z * t);
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

// [SECTION] MeshRenderer ------------------------------------------------------------------------

bool MeshRenderer::meshIsPrimitive() const {
    gfx::Primitive p;
    return gfx::primitiveByName(mesh, p);
}

// Copies the configured fields into the renderer's own material once. Later writes to color or
// mainTexture do not reach the material; change material() instead.
void MeshRenderer::awake() {
    material_.shader = shader;
    material_.setColor(color);
    if (mainTexture) material_.setMainTexture(mainTexture.name());
    material_.setTextureOffset("_MainTex", mainTextureOffset);
    material_.setTextureScale("_MainTex", mainTextureScale);
    if (!(emissionColor == Color::black())) material_.setColor("_EmissionColor", emissionColor);
    if (!meshIsPrimitive()) {
        std::string err;
        // An empty result means the name did not resolve. This only reports it; the mesh field
        // keeps its value.
        if (Assets::get().resolve(MeshAsset::kKind, mesh, err).empty())
            log().error("{}: mesh \"{}\" is neither a primitive (Cube, Plane, Sphere, Capsule, Cylinder, Quad) nor a model: {}",
                        where(*this), mesh, err);
    }
}

// [SECTION] ParticleSystem ----------------------------------------------------------------------

void ParticleSystem::awake() {
    // Must come before Restart(), which puts these two values back into loop and emission.
    woke_ = {loop, emission};
    // Room for its particles from the start, not grown in the frames of its first bursts.
    particles_.reserve(size_t(std::clamp(maxParticles, 0, 1024)));
    Restart();
}

// Returns the system to its waking state. playing_ is cleared before Play() because Play() resets
// the cycle and emits the burst only when the system is not already playing.
void ParticleSystem::Restart() {
    loop = woke_.loop;  // fading an effect switches its loop off
    emission = woke_.emission;
    // Going through 32 bits keeps a negative seed from being sign-extended into the upper half of
    // the state.
    std::uint64_t s = static_cast<std::uint32_t>(seed);
    if (seed == 0) {
        s = 1469598103934665603ull;  // FNV-1a of the object's name
        for (char ch : object().name()) s = (s ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    }
    // The generator in random01() only shifts and xors, so a zero state would stay zero for good;
    // a fixed non-zero value replaces it.
    rng_ = s ? s : 0x9E3779B97F4A7C15ull;
    maxParticles = std::clamp(maxParticles, 0, 10000);
    particles_.clear();
    playing_ = false;
    if (playOnAwake) Play();
}

// A xorshift step on the 64-bit state. The top 24 bits are used, which a float holds exactly, so
// the result runs from 0 up to but not including 1.
float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>((rng_ >> 40) & 0xFFFFFF) / float(0x1000000);
}

// Calling it while already playing changes nothing. After Stop() it begins a fresh cycle with its
// burst.
void ParticleSystem::Play() {
    if (!playing_) {
        cycleTime_ = 0;
        emitCarry_ = 0;
        for (int i = 0; i < burst; ++i) emitOne();
    }
    playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

// A system that does not loop stops emitting at the end of its cycle although playing_ may still
// be true while its last particles fade.
bool ParticleSystem::isEmitting() const { return playing_ && emission && (loop || cycleTime_ < duration); }

bool ParticleSystem::isAlive(bool withChildren) const {
    if (isEmitting() || !particles_.empty()) return true;
    return withChildren && aliveInChildren(object()) ;
}

// These run every frame on fading effects: they walk the components, building no list.
void ParticleSystem::setLoopInChildren(Object& root, bool on) {
    // Switching loop off does not cut emission short: the current cycle still runs to its
    // duration. Restart() undoes the change.
    root.forEach<ParticleSystem>([on](ParticleSystem& p) { p.loop = on; });
    for (Object* c : root.children()) setLoopInChildren(*c, on);
}

bool ParticleSystem::aliveInChildren(const Object& root) {
    bool alive = false;
    root.forEach<ParticleSystem>([&alive](ParticleSystem& p) { alive = alive || p.isEmitting() || p.particleCount() > 0; });
    if (alive) return true;
    for (Object* c : root.children())
        if (aliveInChildren(*c)) return true;
    return false;
}

int ParticleSystem::particleCountInChildren(const Object& root) {
    int n = 0;
    root.forEach<ParticleSystem>([&n](ParticleSystem& p) { n += p.particleCount(); });
    for (Object* c : root.children()) n += particleCountInChildren(*c);
    return n;
}

// Takes three random numbers per particle, in the order tilt, turn, life; changing that order, or
// adding a draw, changes every later particle of the same seed. At the limit it returns before
// drawing any.
void ParticleSystem::emitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // A direction inside the cone around forward.
    float cone = std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad * 0.5f;
    // Choosing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding them at the axis. A spreadAngle of 60 gives a half angle of 30 degrees,
    // so cosA lies between 0.866 and 1.
    float cosA = 1 - random01() * (1 - std::cos(cone));
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    float phi = random01() * 2 * kPi;
    Vec3 local{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
    Particle p;
    // Position and direction are taken from the object once, at birth; moving the object later
    // does not carry live particles along.
    p.position = object().position();
    p.velocity = object().rotation() * local * startSpeed;
    // Life varies by a fifth either way: a lifetime of 2 gives 1.6 to 2.4 seconds. The floor keeps
    // a zero or negative lifetime from giving a particle no life at all.
    p.life = std::max(0.01f, lifetime * (0.8f + 0.4f * random01()));
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what lives.
    const Vec3 g{0, -9.81f * gravity, 0};
    // Survivors are moved down over the expired ones in place, which keeps their order and needs
    // no second list. keep never passes the particle being read.
    size_t keep = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);
    // Tested only after ageing and moving, so a stopped system still plays out its live particles.
    if (!playing_) return;
    // Emit over the cycle; a looping system starts a new cycle (and its burst) when one ends.
    float remaining = dt;
    // Splits dt at cycle ends. With a duration of 5, 4.9 seconds gone and a dt of 0.25, the first
    // step is 0.1 and closes the cycle; a looping system then emits its burst and runs 0.15 into
    // the next.
    while (remaining > 0) {
        float step = remaining;
        if (duration > 0 && cycleTime_ < duration) step = std::min(step, duration - cycleTime_);
        if (emission && (loop || cycleTime_ < duration)) {
            // The fraction of a particle left over is carried to the next call, so the rate holds
            // at any frame length. At rate 10 and dt 0.016 each call adds 0.16, and the seventh
            // emits one and keeps 0.12.
            emitCarry_ += rate * step;
            while (emitCarry_ >= 1) {
                emitCarry_ -= 1;
                emitOne();
            }
        }
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= duration) {
            if (!loop) {
                // One cycle done: the system plays out its particles and stops.
                if (particles_.empty()) playing_ = false;
                break;
            }
            cycleTime_ = 0;
            if (emission)
                for (int i = 0; i < burst; ++i) emitOne();
        }
        if (duration <= 0) break;
    }
}

// The live particle systems of a scene, so that step 7 need not walk every object.
struct LiveParticleSystems {
    // Handles rather than pointers, so that each use looks the component up again and can tell
    // when it no longer exists.
    std::vector<Handle> list;
};

void ParticleSystem::onEnable() { object().scene().local<LiveParticleSystems>().list.push_back(handle()); }

void ParticleSystem::onDisable() {
    auto& l = object().scene().local<LiveParticleSystems>().list;
    l.erase(std::remove(l.begin(), l.end(), handle()), l.end());
}

namespace {
class RenderSystem final : public System {
public:
    const char* name() const override { return "render"; }
    bool pointerRay(Vec2 guiPoint, Ray& out) override {
        // Pointer rays come from main(), which can be a different camera from the one viewing()
        // picks. Without a main camera, out is left untouched.
        Camera* cam = Camera::main();
        if (!cam) return false;
        out = cam->guiPointToRay(guiPoint);
        return true;
    }
    void advance(float dt) override {
        Scene* s = Engine::current().scene();
        if (!s) return;
        // Copy: a system's step cannot change the list, but be safe against hooks that might.
        handles_ = s->local<LiveParticleSystems>().list;
        // A handle that looks up to null is passed over, as is a system that is no longer active
        // by the time its turn comes.
        for (Handle h : handles_)
            if (auto* p = static_cast<ParticleSystem*>(static_cast<Component*>(HandleTable::lookup(h))))
                if (p->isActiveAndEnabled()) p->simulate(dt);
    }

private:
    // A member rather than a local, so that the copy made each frame can reuse its memory.
    std::vector<Handle> handles_;
};
}  // namespace
NR_SYSTEM(RenderSystem)

// [SECTION] RenderEnvironment -------------------------------------------------------------------

RenderEnvironment* RenderEnvironment::current() {
    // Accepts every environment, so scene order alone decides among the active ones.
    return firstInScene<RenderEnvironment>([](RenderEnvironment&) { return true; });
}

void RenderEnvironment::onEnable() { object().scene().noteEnabled(*this, true); }
void RenderEnvironment::onDisable() { object().scene().noteEnabled(*this, false); }

// [SECTION] Quality levels ------------------------------------------------------------------------

const QualityLevel& qualityLevel(int level) {
    static const QualityLevel kLevels[6] = {
        {"Fastest", 2, 0.25f, 0, 512, 0}, {"Fast", 3, 0.5f, 1, 512, 0},       {"Simple", 4, 0.75f, 1, 1024, 1},
        {"Good", 6, 1.0f, 2, 1024, 1},     {"Beautiful", 8, 1.0f, 3, 1024, 2}, {"Fantastic", 8, 1.0f, 4, 1024, 2},
    };
    // Levels outside the table are clamped: -1 gives Fastest and 9 gives Fantastic. The table is
    // static, so the returned reference stays valid.
    return kLevels[std::clamp(level, 0, 5)];
}

}  // namespace nr
