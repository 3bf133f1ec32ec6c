#pragma once
// The OpenGL 3.3 renderer: lit meshes with fog, post-process passes, then the GUI on top.
// Nothing of OpenGL shows here; a context must be current when a Renderer is made and used.
//
// A frame:  beginFrame(desc) -> draw()/drawParticles() ... -> endScene(effects) -> drawOverlay()
//           -> readPixels() and/or present(windowW, windowH)
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshData.h"

namespace nr {
class Material;
}

namespace nr::gfx {

using MeshId = std::uint32_t;     // 0 is none
using TextureId = std::uint32_t;  // 0 is none; draws as white

enum class LightKind { Spot, Directional, Point };

struct LightDesc {
    LightKind kind = LightKind::Point;
    Vec3 position;
    Vec3 direction{0, 0, 1};  // where a spot or directional light shines
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // full cone, degrees
    // Casts shadows (when the frame allows shadow maps). A spot light's map covers its cone, a
    // directional light's a box around the camera, a point light's the cone below it.
    bool shadows = false;
};

struct FogDesc {
    bool enabled = true;
    Color color{0.015f, 0.016f, 0.02f, 1};
    float density = 0.07f;  // exponential squared, per metre
};

struct CameraDesc {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f, farClip = 1000;
    Color clearColor{0, 0, 0, 1};
    Rect viewport{0, 0, 1, 1};  // normalised
};

struct FrameDesc {
    CameraDesc camera;
    Color ambient{0.06f, 0.06f, 0.075f, 1};
    FogDesc fog;
    std::vector<LightDesc> lights;
    float time = 0;      // seconds, drives grain, scratches and tape noise
    int maxPixelLights = 8;
    // Shadow maps this frame may render (0: no shadows), the side of each in texels, and the
    // filter: 0 one hardware-filtered tap, 1 a 3 x 3 kernel, 2 a wide 5 x 5 soft kernel.
    int shadowMaps = 0;
    int shadowResolution = 1024;
    int shadowFilter = 1;
};

struct DrawItem {
    MeshId mesh = 0;
    Mat4 model;
    const Material* material = nullptr;  // null draws the default grey diffuse
    // A skinned mesh: one matrix a joint (joint pose * inverse bind, in the frame of `model`).
    // The array must live until endScene().
    const Mat4* joints = nullptr;
    int jointCount = 0;
    bool castShadows = true;
};

struct Particle {
    Vec3 position;
    float size = 0.1f;
    Color color = Color::white();
};

// [SECTION] Post-process passes, applied in the order given ---------------------------------
struct BlurSettings { int iterations = 2; float spread = 1.0f; };
struct BloomSettings { float threshold = 0.45f; float intensity = 1.2f; int iterations = 2; };
struct ColorGradingSettings {
    float exposure = 1.0f, contrast = 1.12f, saturation = 0.75f;
    Color tint{0.95f, 1.0f, 1.05f, 1};
    float vignette = 0.35f;
};
struct NightVisionSettings {
    Color tint{0.3f, 1.0f, 0.35f, 1};
    float brightness = 2.4f, noise = 0.12f, vignette = 0.7f, scanlines = 0.18f;
};
struct NoiseAndScratchesSettings {
    float grainIntensityMin = 0.1f, grainIntensityMax = 0.2f, grainSize = 2.0f;
    float scratchIntensityMin = 0.05f, scratchIntensityMax = 0.25f, scratchFPS = 10, scratchJitter = 0.01f;
    bool monochrome = true;
};
struct TapeDistortionSettings {
    float jitter = 0.6f, wave = 0.4f, chroma = 0.006f, noise = 0.35f, scanlines = 0.3f, tracking = 0.6f;
};
using PostEffect = std::variant<BlurSettings, BloomSettings, ColorGradingSettings, NightVisionSettings,
                                NoiseAndScratchesSettings, TapeDistortionSettings>;

// [SECTION] GUI overlay ------------------------------------------------------------------------
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct OverlayItem {
    enum class Kind { Texture, Box, Label, Button, Sprite };
    Kind kind = Kind::Texture;
    Rect rect;              // pixels, origin at the top left
    Color tint = Color::white();
    int depth = 0;          // a lower depth draws on top of a higher one
    TextureId texture = 0;  // Texture, Sprite; 0 is a plain tinted rectangle
    std::string text;       // Box, Label, Button
    TextStyle style;
    float fillAmount = 1;   // Sprite
    FillMethod fill = FillMethod::Horizontal;
    bool invertFill = false;
};

class Renderer {
public:
    // Compiles shaders and builds the built-in meshes and textures; null with `error` set if the
    // context cannot run them. `dataDir` is where texture names and fonts are looked up.
    static std::unique_ptr<Renderer> create(const std::string& dataDir, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Size of the picture the scene is drawn at (the rendering resolution).
    void setRenderSize(int width, int height);
    int width() const;
    int height() const;
    int drawCalls() const;  // GL draw calls since the frame began

    MeshId uploadMesh(const MeshData& mesh);
    MeshId primitive(Primitive kind);
    Bounds meshBounds(MeshId mesh) const;
    TextureId uploadTexture(const Image& image, bool repeat = true);
    // Texture by asset name: "#white", "#black", "#noise", "#checker" are built in; other names
    // resolve to data/textures/NAME(.png). Unknown or unsafe names log once and give 0.
    TextureId texture(std::string_view name);
    TextureId textureOf(const Material& material, std::string_view property);
    // A picture file by its full path, decoded once.
    TextureId textureFile(const std::string& path);
    // How texture names become files (the engine's asset folders); by default data/textures/.
    // Returns "" with `error` set when the name does not resolve.
    using TextureResolver = std::string (*)(std::string_view name, std::string& error);
    void setTextureResolver(TextureResolver resolver);
    std::uint32_t id() const;  // tells renderers apart, for caches kept outside

    void beginFrame(const FrameDesc& frame);
    void draw(const DrawItem& item);
    void drawParticles(std::span<const Particle> particles, TextureId texture, bool additive);
    void endScene(std::span<const PostEffect> effects);
    void drawOverlay(std::span<const OverlayItem> items);

    Image readPixels();                            // the finished frame, top row first
    void present(int windowWidth, int windowHeight);  // scales the frame onto the default framebuffer

    // What the last finished scene cost: draw calls and triangles of the world (shadow passes included).
    struct FrameStats { int drawCalls = 0; long triangles = 0; int shadowMaps = 0; };
    const FrameStats& frameStats() const;

    const Font* font() const;
    std::string describe() const;  // GL renderer and version, for the log

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Renderer();
};

}  // namespace nr::gfx
