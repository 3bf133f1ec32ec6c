#pragma once
// Triangle meshes on the CPU side: the engine's primitives and glTF 2.0 models.
// Triangles wind so that cross(b - a, c - a) points out of the surface; on screen (left-handed
// world) that reads clockwise, which the renderer takes as the front face.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace nr::gfx {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct SubMesh {
    std::uint32_t firstIndex = 0, indexCount = 0;
    Color baseColor = Color::white();  // the model's own material colour (glTF), white for primitives
    std::string baseColorTexture;      // a file next to the model, or empty
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // at least one once built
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

// Loads the triangles of the default scene of a .gltf (JSON, external .bin files beside it or
// base64 data URIs) or .glb file, node transforms applied, converted from glTF's right-handed
// frame to ours by mirroring X. External buffer and image names must stay inside the model's
// folder. Any malformed input is refused with a message naming the file and the cause.
bool loadGltf(const std::string& path, MeshData& out, std::string* error);
bool parseGltf(std::string_view json, const std::string& baseDir, const std::vector<std::uint8_t>* glbBin,
               MeshData& out, std::string* error);

}  // namespace nr::gfx
