#pragma once
// glTF 2.0 models (.gltf with .bin files or data URIs beside it, or .glb), read with tinygltf:
// meshes with their materials and pictures, the node hierarchy, skins and animations, all turned
// into our left-handed frame by mirroring X (positions, normals, node poses, bind matrices and
// keys alike, so a skinned pose comes out mirrored exactly as its rest pose does).
//
// Nothing here needs a GPU: headless runs read the skeleton and the clips, and skinVertices()
// poses a mesh on the CPU for tests and for game logic that asks where a bone's flesh is.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Image.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshData.h"

namespace nr::gfx {

struct ModelNode {
    std::string name;  // unique among its siblings; the clips' tracks name nodes by path
    std::string path;  // "Armature/Hips/Spine" from the model's root
    int parent = -1;   // parents come before their children
    Vec3 translation;
    Quat rotation;
    Vec3 scale = Vec3::one();
    int mesh = -1;     // into ModelData::meshes
    int skin = -1;     // into ModelData::skins, for a skinned mesh
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;        // node indices
    std::vector<Mat4> inverseBind;  // one a joint
};

struct ModelData {
    std::string source;  // the file, for messages
    std::vector<ModelNode> nodes;
    std::vector<MeshData> meshes;
    std::vector<ModelSkin> skins;
    std::vector<std::shared_ptr<AnimationClip>> clips;  // tracks name node paths below the model's root
    bool skinned() const { return !skins.empty(); }
    bool animated() const { return !clips.empty(); }
    const AnimationClip* clip(std::string_view name) const;
    int node(std::string_view pathOrName) const;  // -1 when absent
    // Each node's rest transform in the model's frame.
    std::vector<Mat4> restWorld() const;
    // Every mesh at its node's rest pose, as one mesh (a prop has no need of its hierarchy).
    MeshData flattened() const;
    // The box of the flattened rest pose, worked out on first use (every copy of a figure asks).
    Bounds restBounds() const;

private:
    mutable std::optional<Bounds> restBounds_;
};

struct GltfLimits {
    std::size_t maxFileBytes = 256u << 20;
    std::size_t maxVertices = 4u << 20;
    std::size_t maxNodes = 4096;
    int maxDepth = 64;
};

// Refuses anything malformed with a message naming the file and the cause, and never leaves a
// half-read model behind. External files must stay inside the model's folder.
bool loadModel(const std::string& path, ModelData& out, std::string* error, const GltfLimits& limits = {});
bool parseModel(const std::uint8_t* bytes, std::size_t size, const std::string& baseDir, const std::string& source,
                ModelData& out, std::string* error, const GltfLimits& limits = {});

// Shared, read-only models by file, read once (until the file changes).
std::shared_ptr<const ModelData> cachedModel(const std::string& path, std::string* error);

// Poses `mesh` (of a skinned node) with one matrix a joint (joint's pose * inverse bind, in the
// model's frame): the same sum the vertex shader forms.
void skinVertices(const MeshData& mesh, const std::vector<Mat4>& jointMatrices, std::vector<Vec3>& positions);

}  // namespace nr::gfx
