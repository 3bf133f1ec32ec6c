#pragma once
// The engine: owns the loaded scene, the frame loop in its fixed order, the services and the
// settings that outlive a scene. One Engine exists at a time; behaviours reach it through
// Engine::current() (or the short-hands of Behaviour).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Gui.h"

namespace nr {

class Scene;
class Object;
struct SharedInfo;

struct EngineConfig {
    std::vector<std::string> dataRoots;  // searched in order; the shipped data/ last
    std::string prefsPath;               // "" keeps the store in memory only
    uint64_t seed = 1;
    int displayWidth = 1280, displayHeight = 720;
    bool headless = true;
};

struct RenderSettings {
    int qualityLevel = 5;  // 0 lowest .. 5 highest
    int displayWidth = 1280, displayHeight = 720;
    int renderWidth = 1280, renderHeight = 720;
    bool fullScreenWindow = false;
    bool showStats = false;  // the frame statistics: an overlay in the corner and a log line every 5 s
};

class Engine {
    template <class T> struct Cached { uint64_t engine = 0; T* sys = nullptr; };

public:
    explicit Engine(EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& current();
    static bool exists();

    // Services.
    Prefs& prefs() { return prefs_; }
    Time& time() { return time_; }
    Random& random() { return nr::random(); }
    Input& input() { return input_; }
    Gui& gui() { return gui_; }
    Scheduler& scheduler() { return scheduler_; }
    RenderSettings& render() { return render_; }
    const EngineConfig& config() const { return cfg_; }
    // State behaviours share for the whole run (the screen fader), made on first use and gone with
    // the engine; T declares NR_SHARED and registers with NR_REGISTER_SHARED. Scene-long state is
    // scene().local<T>() instead.
    template <class T> T& shared() { return *static_cast<T*>(sharedSlot(T::sharedInfo())); }
    void* sharedSlot(const SharedInfo& info);
    // The slots made so far, in the order they were made (dump, inspector).
    std::vector<std::pair<const SharedInfo*, const void*>> sharedSlots() const;
    template <class T> T* system() const {
        // Services ask for their system on every call (every ray, every motor query): the search
        // runs once per engine. Serial 0 (an engine closing) never matches a filled cache.
        static Cached<T> cache;
        if (cache.engine == serial_ && serial_ != 0) return cache.sys;
        T* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        cache = {serial_, found};
        return found;
    }

    // Scenes. Names are those of the catalogue; a scene "X" is the file scenes/X.json of a data root.
    Scene* scene() const { return scene_.get(); }
    // Replaces the scene at once (launch, tests). False when the scene cannot be loaded.
    bool openScene(std::string_view name);
    // Puts a scene built elsewhere (tests, tools) in place of the current one, hooks and all.
    void openLoadedScene(std::unique_ptr<Scene> scene);
    // Immediate load: the named scene replaces the current one at the end of this frame.
    void loadScene(std::string_view name);
    // Asynchronous load: returns a request that a sequence can co_await.
    uint32_t loadSceneAsync(std::string_view name);
    bool sceneExists(std::string_view name) const;
    std::string scenePath(std::string_view name) const;
    long long sceneChanges() const { return sceneChanges_; }

    // One frame of `dt` unscaled seconds in the fixed order.
    void frame(float dt);

    // Application.
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    void setQuality(int level);
    void setResolution(int w, int h, bool fullScreenWindow);
    void setDisplay(int w, int h);
    // Saves what must survive: called on a clean quit and when the app goes to the background.
    bool persist();  // saves the store if it changed; false when that save failed
    // The app went to the background or lost focus (a call, another window): what must survive
    // is saved, and the count tells the pause menus to stop the game until the player resumes.
    void suspend();
    long long suspensions() const { return suspensions_; }

    // The world ray under a screen point (pixels, origin top-left), from the main camera; false
    // when the scene has no camera.
    bool pointerRay(Vec2 screenPoint, Ray& out) const;

    // Pointer: taps queued by a script land on this object in the next pointer step.
    void queueTap(Object* target);
    Object* hovered() const;

private:
    struct PendingLoad { std::string name; uint32_t request = 0; bool async = false; };
    void pointerStep();
    void dispatchTap(Object* o);
    void applyPendingLoad();
    bool replaceScene(const std::string& name);

    EngineConfig cfg_;
    Prefs prefs_;
    Time time_;
    Input input_;
    Gui gui_;
    Scheduler scheduler_;
    RenderSettings render_;
    std::vector<std::unique_ptr<System>> systems_;
    uint64_t serial_ = 0;  // set once the systems are made, cleared as the engine closes
    struct SharedSlot { const SharedInfo* info; void* data; };
    std::vector<SharedSlot> shared_;
    std::unique_ptr<Scene> scene_;
    std::vector<PendingLoad> pending_;
    uint32_t nextRequest_ = 1;
    double fixedAccumulator_ = 0;
    long long sceneChanges_ = 0;
    long long suspensions_ = 0;
    bool quit_ = false;
    std::vector<Handle> scriptedTaps_;
    Handle hovered_;
    // What the last hover pick looked along; a still pointer under a still view is not picked again.
    bool picked_ = false, pickHadRay_ = false;
    Ray pickRay_;
};

// Awaitable asynchronous scene load: `co_await loadSceneAsync("MainMenu");` or keep the request
// and await it after further steps of the same frame.
struct SceneLoadRequest {
    uint32_t request = 0;
    bool await_ready() const noexcept { return request == 0; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
SceneLoadRequest loadSceneAsync(std::string_view name);

}  // namespace nr
