/*
 * Turns a model's node list into child objects once, then reads their local poses back as matrices
 * for skinning. awake() leads to build(); afterwards whatever moves the objects moves the figure,
 * as nodePoses() chains their transforms and jointMatrices() combines the result with the inverse
 * bind matrices. nodes_ runs parallel to the model's node list, so one index serves both.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/anim/Animation.h"
#include "engine/core/Assets.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Gltf.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(SkinnedMeshRenderer, "MeshRenderer", NR_FIELD(castShadows), NR_PROP("nodeCount", nodeCount))

namespace {

// A model's own clips are assets too: "humanoid#Walk" is the clip "Walk" of models/humanoid.glb,
// so state machines, inspector clip fields and scripts name them like any clip file.
const bool gModelClips = [] {
    Assets::get().registerParts(AnimClip::kKind, {"mesh", [](const std::string& path, const std::string& part, std::string& err)
                                                               -> std::shared_ptr<Asset> {
        auto model = gfx::cachedModel(path, &err);
        if (!model) return nullptr;
        for (const auto& c : model->clips)
            if (c->name == part) {
                auto a = std::make_shared<AnimClip>();
                a->clip = c;
                return a;
            }
        // The error lists what the model does offer: asking for "Run" where Idle and Walk exist
        // ends in (it has: Idle, Walk).
        std::string names;
        for (const auto& c : model->clips) names += (names.empty() ? "" : ", ") + c->name;
        err = path + " has no animation \"" + part + "\" (it has: " + (names.empty() ? "none" : names) + ")";
        return nullptr;
    }});
    // The value only gives the static initialiser something to store; the registration is its side
    // effect.
    return true;
}();

}  // namespace

void SkinnedMeshRenderer::awake() {
    MeshRenderer::awake();
    build();
}

void SkinnedMeshRenderer::build() {
    if (built_) return;
    // Set before the early returns, so a failed load is neither tried nor logged again.
    built_ = true;
    if (meshIsPrimitive()) return;
    std::string err;
    std::string path = Assets::get().resolve("mesh", mesh, err);
    if (path.empty()) return;  // MeshRenderer said so already
    model_ = gfx::cachedModel(path, &err);
    if (!model_) {
        log().error("object \"{}\": {}", object().path(), err);
        return;
    }
    // The nodes become child objects; ones already there (a template that placed a socket under
    // a bone, or a second creation) are taken as they are.
    Scene& scene = object().scene();
    nodes_.clear();
    for (const gfx::ModelNode& n : model_->nodes) {
        // Needs parents listed before their children, because nodes_ is still being filled here.
        Object* parent = n.parent >= 0 ? nodes_[n.parent].get() : &object();
        if (!parent) parent = &object();
        Object* o = parent->child(n.name);
        if (!o) {
            o = scene.createObject(n.name, parent);
            o->setLocalPosition(n.translation);
            o->setLocalRotation(n.rotation);
            o->setLocalScale(n.scale);
            o->setLayer(object().layer());
        }
        // Added for found and created objects alike, which keeps the indices aligned with the
        // model's.
        nodes_.emplace_back(o);
    }
    if (auto* anim = object().get<Animation>()) anim->addClipsUnlessNamed(model_->clips);
}

Object* SkinnedMeshRenderer::node(int i) const { return i >= 0 && i < int(nodes_.size()) ? nodes_[i].get() : nullptr; }

Object* SkinnedMeshRenderer::bone(std::string_view p) const { return model_ ? node(model_->node(p)) : nullptr; }

void SkinnedMeshRenderer::nodePoses(std::vector<gfx::Mat4>& out) const {
    out.resize(nodes_.size());
    if (!model_) return;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const gfx::ModelNode& n = model_->nodes[i];
        const Object* o = nodes_[i].get();
        // A node whose object is gone falls back to its rest pose, so its descendants still get a
        // usable chain.
        gfx::Mat4 local = o ? gfx::Mat4::trs(o->localPosition(), o->localRotation(), o->localScale())
                            : gfx::Mat4::trs(n.translation, n.rotation, n.scale);
        // Roots start from their local matrix, without this object's own transform, which keeps
        // the results in its frame.
        out[i] = n.parent >= 0 ? out[n.parent] * local : local;
    }
}

void SkinnedMeshRenderer::jointMatrices(int skin, const std::vector<gfx::Mat4>& poses, std::vector<gfx::Mat4>& out) const {
    out.clear();
    if (!model_ || skin < 0 || skin >= int(model_->skins.size())) return;
    const gfx::ModelSkin& s = model_->skins[skin];
    for (size_t j = 0; j < s.joints.size(); ++j) {
        int n = s.joints[j];
        // The inverse bind matrix takes a vertex into the joint's space and the pose brings it
        // back where the joint is now; in the bind pose the two cancel out.
        out.push_back(n < int(poses.size()) ? poses[n] * s.inverseBind[j] : s.inverseBind[j]);
    }
}

Vec3 SkinnedMeshRenderer::nodeWorldPosition(int i) const {
    Object* o = node(i);
    return o ? o->position() : object().position();
}

}  // namespace nr
