#pragma once
// A small modelling kit for generated glTF models: low-poly shapes bound to bones, a painted
// texture, keyframed clips, written as .glb through tinygltf. The figure and prop generator
// builds the game's models with it, and the tests build their fixtures with it.
//
// Everything here is in glTF's own frame (right-handed, +Y up, a figure faces +Z); the engine
// mirrors X when it loads the file, as it does for any exported model.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nr::modelkit {

struct Bone {
    std::string name;
    int parent = -1;
    Vec3 head;  // rest position in the model's frame (the bone's pivot)
};

struct ClipEvent { float time; std::string function; };

// A clip: a pose a time (bone rotations in the bone's own frame, relative to rest, plus an
// optional root offset), sampled at `fps` into linear keys.
struct Clip {
    std::string name;
    float length = 1;
    bool loop = true;
    float fps = 15;
    std::function<void(float t, std::vector<Quat>& rot, Vec3& rootOffset)> pose;
    std::vector<ClipEvent> events;
};

struct Model {
    std::vector<Bone> bones;  // empty: a static prop
    // One mesh, one material with one painted texture.
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::array<std::uint16_t, 4>> joints;
    std::vector<std::array<float, 4>> weights;
    std::vector<std::uint32_t> indices;
    int textureSize = 128;
    std::vector<std::uint8_t> texture;  // RGBA, textureSize square, rows top first
    Color baseColor = Color::white();
    Color emissive = Color::black();
    std::vector<int> glowBands;  // texture bands that glow (eyes, screens), scaled by `emissive`
    std::vector<Clip> clips;

    int bone(const std::string& name) const;
    int addBone(const std::string& name, const std::string& parent, Vec3 head);

    // [Shapes] Each binds to `bone` (or blends from `bone` to `bone2` along its length) and
    // maps its surface into texture band `band` of `bands` horizontal bands.
    void box(Vec3 center, Vec3 size, int bone, int band, Quat rot = {});
    // A tapered tube from a to b with radii ra, rb; `sides` around. Ends closed.
    void tube(Vec3 a, Vec3 b, float ra, float rb, int bone, int band, int sides = 6, int bone2 = -1);
    // An ellipsoid (low rings for the low-poly look).
    void blob(Vec3 center, Vec3 radii, int bone, int band, int rings = 5, int sides = 8, Quat rot = {});
    // A flat quad facing `normal` (both sides), e.g. a picture, a screen, a blade.
    void panel(Vec3 center, Vec3 u, Vec3 v, int bone, int band);
    int bands = 8;

    // [Texture] Fills band `band` with colour `c` and noise of amplitude `grain`; `stripes`
    // adds that many dark stripes across it (planks, fur, cloth folds).
    void paintBand(int band, Color c, float grain = 0.08f, int stripes = 0, float stripeDark = 0.25f, unsigned seed = 1);
    std::uint8_t* pixel(int x, int y) { return &texture[(static_cast<size_t>(y) * textureSize + x) * 4]; }

    bool writeGlb(const std::string& path, std::string* error) const { return write(path, true, error); }
    // A text .gltf with everything in data URIs: the buffer, and each picture as its own PNG URI.
    bool writeGltf(const std::string& path, std::string* error) const { return write(path, false, error); }
    bool write(const std::string& path, bool binary, std::string* error) const;

private:
    void addVertex(Vec3 p, Vec3 n, Vec2 uv, int bone, int bone2, float blend);
    void addTri(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward);
    Vec2 bandUv(int band, float u, float v) const;
};

// Helpers for poses.
Quat rotX(float deg);
Quat rotY(float deg);
Quat rotZ(float deg);

}  // namespace nr::modelkit
