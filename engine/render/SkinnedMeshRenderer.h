#pragma once
// A glTF model with its node hierarchy, skins and animation clips (docs/assets.md lists the
// figures of the game). It is a MeshRenderer, so everything that sets a renderer's material (a
// dissolve, a tint, a switched texture) works on a figure too.
//
// On creation it builds one child object a node of the model (bones included), named as the
// model names them ("Armature/Hips/Spine"), at their rest pose, and hands every clip of the
// model to the clip animation player on the same object (by the clip's own name). The clips'
// tracks move those child objects like any other clip's, so crossFade("Walk") plays the model's
// walk with every rule of the player, and ragdolls, sockets and game logic find the bones as
// plain objects, headless or not. The renderer skins the meshes on the GPU from the bones' poses.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mat4.h"
#include "engine/render/RenderComponents.h"

namespace nr::gfx {
struct ModelData;
}

namespace nr {

class SkinnedMeshRenderer : public MeshRenderer {
    NR_TYPE(SkinnedMeshRenderer)
public:
    bool castShadows = true;

    // The loaded model (null when the file is missing or broken; that was logged once).
    const gfx::ModelData* model() const { return model_.get(); }
    std::shared_ptr<const gfx::ModelData> sharedModel() const { return model_; }
    // The object of node `i`, or of a node by path or name ("Hips", "Armature/Hips"); null if gone.
    Object* node(int i) const;
    Object* bone(std::string_view pathOrName) const;
    int nodeCount() const { return int(nodes_.size()); }
    // Each node's transform in this object's frame, from the node objects' current local poses.
    void nodePoses(std::vector<gfx::Mat4>& out) const;
    // One matrix a joint of skin `skin` (pose * inverse bind), in this object's frame: what the
    // vertex shader is given.
    void jointMatrices(int skin, const std::vector<gfx::Mat4>& poses, std::vector<gfx::Mat4>& out) const;
    // Where a node is in the world now (for ragdolls and sockets).
    Vec3 nodeWorldPosition(int i) const;

    void awake() override;

    // Renderer-side cache: one mesh id a model mesh.
    mutable std::vector<std::uint32_t> gpuMeshes;
    mutable std::uint32_t gpuMeshesOwner = 0;

private:
    void build();
    std::shared_ptr<const gfx::ModelData> model_;
    std::vector<ObjectRef> nodes_;
    bool built_ = false;
};

}  // namespace nr
