#pragma once
// The frame presenter: draws the engine's current scene from its render-state components, the
// camera's image effects, the widget kit and this frame's immediate-mode GUI, through a Renderer.
// Call draw() after Engine::frame(); the GUI commands of that frame are still there then.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace nr {

class Engine;
class Object;
class SkinnedMeshRenderer;

class Presenter {
public:
    explicit Presenter(gfx::Renderer& renderer);
    void draw(Engine& engine);
    gfx::Renderer& renderer() { return r_; }

    // What the last frame drew, for tests and the log.
    struct Stats {
        int meshes = 0, lights = 0, particles = 0, effects = 0, widgets = 0, guiCommands = 0;
        bool camera = false;
        int drawCalls = 0;   // of the world, shadow passes included
        long triangles = 0;
        int shadowMaps = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    gfx::MeshId meshFor(const std::string& name, const Object& owner);
    gfx::TextureId textureAt(const std::string& path);
    void collect(Object& o, float guiScale, int displayW, int displayH);
    void collectModel(SkinnedMeshRenderer& model, Object& owner);

    gfx::Renderer& r_;
    std::unordered_map<std::string, gfx::MeshId> meshes_;
    gfx::FrameDesc frame_;
    std::vector<gfx::PostEffect> effects_;
    std::vector<gfx::OverlayItem> widgets_, gui_;
    std::vector<gfx::Particle> particles_;
    std::vector<gfx::DrawItem> draws_;
    std::vector<gfx::Mat4> joints_, jointScratch_, poses_;
    struct JointDraw { size_t draw, first, count; };
    std::vector<JointDraw> jointDraws_;
    struct ParticleBatch { size_t first, count; gfx::TextureId texture; bool additive; };
    std::vector<ParticleBatch> batches_;
    Stats stats_;
    float particleShare_ = 1;
    // The frame statistics: this frame's cost as the overlay shows it, and the log's running sums.
    void drawStats(Engine& e, float guiScale);
    struct StatsWindow { double seconds = 0, worst = 0; long long frames = 0, drawCalls = 0; };
    StatsWindow statsWindow_;
    double smoothedMs_ = 0;
    int lastDrawCalls_ = 0;
    std::vector<gfx::OverlayItem> statsItems_;
};

// One PNG of the game: renders the current frame of `engine` with `renderer` and writes it.
bool writeScreenshot(Engine& engine, Presenter& presenter, const std::string& path, std::string* error);

}  // namespace nr
