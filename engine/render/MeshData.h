#pragma once
// Triangle meshes on the CPU side: the engine's primitives and glTF 2.0 models.
// Triangles wind so that cross(b - a, c - a) points out of the surface; on screen (left-handed
// world) that reads clockwise, which the renderer takes as the front face.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace nr::gfx {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A model's own material (glTF metallic-roughness, of which we draw colour, normals and glow).
struct SubMesh {
    std::uint32_t firstIndex = 0, indexCount = 0;
    Color baseColor = Color::white();  // the model's own material colour (glTF), white for primitives
    Color emissive = Color::black();
    std::shared_ptr<const Image> baseColorImage, normalImage, emissiveImage;  // decoded, or null
    float normalScale = 1;
    bool doubleSided = false;
    bool blend = false;       // alphaMode BLEND
    float alphaCutoff = -1;   // alphaMode MASK cuts below this; -1 is opaque
};

// The most joints one skin may use: the vertex shader holds their matrices as uniforms, and
// OpenGL ES 3.0 promises 256 vectors, three a joint.
constexpr int kMaxJoints = 64;

// Four joints and weights a vertex, for skinned meshes.
struct SkinWeights {
    std::uint16_t joints[4] = {0, 0, 0, 0};
    float weights[4] = {1, 0, 0, 0};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // at least one once built
    std::vector<SkinWeights> skin;   // empty, or one a vertex
    Bounds bounds() const;
};

// The engine's built-in shapes, sized as level data expects them: cube 1 x 1 x 1, plane 10 x 10
// in XZ facing up, sphere of diameter 1, capsule and cylinder 2 high with radius 0.5 along Y,
// quad 1 x 1 in XY facing -Z (towards a camera that looks down +Z).
enum class Primitive { Cube, Plane, Sphere, Capsule, Cylinder, Quad };
MeshData makePrimitive(Primitive kind);
// Case-sensitive engine names: "Cube", "Plane", "Sphere", "Capsule", "Cylinder", "Quad".
bool primitiveByName(std::string_view name, Primitive& out);
const char* primitiveName(Primitive kind);

// The triangles of a glTF model's default scene at their rest pose, as one mesh (Gltf.h reads the
// whole model). `parseGltf` reads a .gltf document from memory; `glbBin` is a .glb's BIN chunk.
bool loadGltf(const std::string& path, MeshData& out, std::string* error);
bool parseGltf(std::string_view json, const std::string& baseDir, const std::vector<std::uint8_t>* glbBin,
               MeshData& out, std::string* error);

}  // namespace nr::gfx
