#pragma once
// Render state that scene data configures, behaviours switch and scenario scripts read: lights,
// cameras, mesh renderers with their own material instance, particle systems, the scene's
// ambient light and fog, and the image effects a camera carries. Drawing them is the frame
// presenter's job (engine/render/Presenter.h); nothing here needs a window, so headless runs
// share every line of it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"

namespace nr {

// [SECTION] Light -------------------------------------------------------------------------------
class Light : public Component {
    NR_TYPE(Light)
public:
    enum class Kind { Spot, Directional, Point };
    std::string kind = "Point";  // "Point", "Spot" or "Directional"
    float intensity = 1;
    Color color = Color::white();
    float range = 10;
    float spotAngle = 30;        // full cone, degrees
    // "auto": spot lights cast shadows (a directional moon would shadow every room under a roof,
    // so it casts only when asked), point lights do not; "on": this one does
    // (a point light casts into the cone below it, as a ceiling lamp would); "off". The quality level decides how many lights a frame may shadow.
    std::string shadows = "auto";

    Kind lightKind() const;
    bool castsShadows() const;
    void awake() override;
};

// [SECTION] Camera ------------------------------------------------------------------------------
class Camera : public Component {
    NR_TYPE(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::black();
    float depth = 0;                 // the enabled world camera of highest depth is the one shown
    std::string clearFlags = "color";  // "color" (or "skybox"); "depth" / "nothing": an interface camera
    bool isMain = false;             // the main camera; otherwise the one on an object tagged "MainCamera"

    // The main camera: an enabled camera on an active object with isMain set, else one whose
    // object is tagged "MainCamera" (first in scene order). Null when there is none.
    static Camera* main();
    // The camera the frame shows: the enabled world camera of highest depth (first on ties).
    static Camera* viewing();
    bool isWorldCamera() const;

    // Rays from the camera through a point of the screen; `screenPoint` in pixels with the origin
    // at the bottom left (the pointer's convention), `guiPoint` with it at the top left.
    Ray screenPointToRay(Vec2 screenPoint) const;
    Ray guiPointToRay(Vec2 guiPoint) const;
    // The screen point (bottom-left origin) of a world position, and its distance along the view.
    Vec3 worldToScreenPoint(Vec3 world) const;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

// [SECTION] MeshRenderer ------------------------------------------------------------------------
class MeshRenderer : public Component {
    NR_TYPE(MeshRenderer)
public:
    // A primitive ("Cube", "Plane", "Sphere", "Capsule", "Cylinder", "Quad") or a mesh asset
    // (a glTF file under models/: "chair" is models/chair.gltf or .glb).
    std::string mesh = "Cube";
    // The material the renderer starts with; material() is its own instance from then on.
    std::string shader = "Diffuse";
    Color color = Color::white();
    AssetRef<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    Color emissionColor = Color::black();

    Material& material() { return material_; }
    const Material& material() const { return material_; }
    std::string materialShader() const { return material_.shader; }
    float dissolvePower() const { return material_.getFloat("_DissolvePower", 0); }
    bool meshIsPrimitive() const;
    void awake() override;

    // Renderer-side cache (the presenter's mesh id for `mesh`).
    mutable std::uint32_t gpuMesh = 0;
    mutable std::uint32_t gpuOwner = 0;
    mutable std::string gpuMeshFor;

private:
    Material material_;
};

// [SECTION] ParticleSystem ----------------------------------------------------------------------
// Simulated in frame step 7 from its own random source (seeded by `seed`, or by the object's
// name), so a replay gives the same particles on every machine, with or without a window.
class ParticleSystem : public Component {
    NR_TYPE(ParticleSystem)
public:
    bool emission = true;    // emitting new particles (the live ones still run their course)
    bool loop = true;
    bool playOnAwake = true;
    float duration = 5;      // seconds of one emission cycle
    float rate = 10;         // particles a second while emitting
    int burst = 0;           // particles at the start of each cycle
    float lifetime = 2;
    float startSpeed = 1;
    float startSize = 0.2f;
    Color startColor = Color::white();
    float gravity = 0;       // multiple of 9.81 m/s² downwards
    float spreadAngle = 25;  // cone around the object's forward axis, degrees
    int maxParticles = 200;
    bool additive = true;
    AssetRef<Texture> texture;
    int seed = 0;            // 0: from the object's name

    struct Particle {
        Vec3 position, velocity;
        float age = 0, life = 1;
    };

    void Play();
    void Stop();   // stops emitting; live particles run their course
    void Clear();  // removes the live particles
    // As when it woke: loop and emission as they were, seeded again, no particles, playing when
    // it plays on awake (a kept effect shown again).
    void Restart();
    void onReuse() override { Restart(); }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Still emitting or with particles left; with children: any below it counts too.
    bool isAlive(bool withChildren = true) const;
    const std::vector<Particle>& particles() const { return particles_; }

    // Loop on or off on this object's particle systems and on all below it.
    static void setLoopInChildren(Object& root, bool loop);
    static bool aliveInChildren(const Object& root);
    static int particleCountInChildren(const Object& root);

    void simulate(float dt);  // frame step 7
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    struct { bool loop = true, emission = true; } woke_;  // as it woke, for Restart
    float cycleTime_ = 0, emitCarry_ = 0;
    std::uint64_t rng_ = 0;
    float random01();
    void emitOne();
};

// [SECTION] RenderEnvironment -------------------------------------------------------------------
// Ambient light and fog of a scene; the first enabled one in the scene counts. A scene without
// one gets the defaults: a dim blue-grey ambient and a thin dark fog.
class RenderEnvironment : public Component {
    NR_TYPE(RenderEnvironment)
public:
    Color ambientColor{0.06f, 0.06f, 0.075f, 1};
    bool fog = true;
    Color fogColor{0.015f, 0.016f, 0.02f, 1};
    float fogDensity = 0.07f;  // exponential squared, per metre
    static RenderEnvironment* current();
    void onEnable() override;
    void onDisable() override;
};

// [SECTION] Image effects on a camera ------------------------------------------------------------
// Applied to the picture of the camera that carries them, in the order they sit on its object.
class ImageEffect : public Component {
    NR_TYPE(ImageEffect)
};

class BlurEffect : public ImageEffect {
    NR_TYPE(BlurEffect)
public:
    int iterations = 2;
    float blurSpread = 1;
};

class BloomEffect : public ImageEffect {
    NR_TYPE(BloomEffect)
public:
    float threshold = 0.45f;
    float intensity = 1.2f;
    int blurIterations = 2;
};

class ColorGrading : public ImageEffect {
    NR_TYPE(ColorGrading)
public:
    float exposure = 1, contrast = 1.12f, saturation = 0.75f;
    Color tint{0.95f, 1.0f, 1.05f, 1};
    float vignette = 0.35f;
};

class NightVision : public ImageEffect {
    NR_TYPE(NightVision)
public:
    Color tint{0.3f, 1.0f, 0.35f, 1};
    float brightness = 2.4f, noise = 0.12f, vignette = 0.7f, scanlines = 0.18f;
};

class NoiseAndScratches : public ImageEffect {
    NR_TYPE(NoiseAndScratches)
public:
    float grainIntensityMin = 0.1f, grainIntensityMax = 0.2f, grainSize = 2;
    float scratchIntensityMin = 0.05f, scratchIntensityMax = 0.25f, scratchFPS = 10, scratchJitter = 0.01f;
    bool monochrome = true;
};

class TapeDistortion : public ImageEffect {
    NR_TYPE(TapeDistortion)
public:
    float jitter = 0.6f, wave = 0.4f, chroma = 0.006f, noise = 0.35f, scanlines = 0.3f, tracking = 0.6f;
};

// The engine's quality levels 0 (lowest) .. 5 (highest): what each allows the renderer.
struct QualityLevel {
    const char* name;
    int pixelLights;     // lights that reach one object
    float particleShare; // share of each system's particles that is drawn
    int shadowMaps;      // lights a frame shadows (0: none)
    int shadowResolution;  // texels a side of each shadow map
    int shadowFilter;    // 0 hard, 1 smoothed, 2 soft
};
const QualityLevel& qualityLevel(int level);

}  // namespace nr
