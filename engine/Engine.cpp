/*
 * Owns the current scene, the clock, the preferences and the engine systems, and drives them in a
 * fixed order once per frame(). Scene loads asked for during a frame wait in pending_ until its
 * end, while openScene acts at once; both go through replaceScene, which reads the new file before
 * touching the old scene, so a failed load leaves that one running. Objects remembered between
 * frames, such as the hovered one and queued taps, are held as handles because they may be
 * destroyed in the meantime.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Widgets.h"

namespace nr {

namespace fs = std::filesystem;

// Set by the constructor and cleared by the destructor; the static accessors and service
// short-hands go through it.
static Engine* gEngine = nullptr;

// A function-local static, so code that adds a factory during static initialisation finds the list
// already constructed, whatever the order of the translation units.
std::vector<SystemFactory::Make>& SystemFactory::all() {
    static std::vector<Make> v;
    return v;
}

// prefs_ reads cfg_, not the moved-from parameter, so cfg_ has to be declared before prefs_ in the
// class.
Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)), prefs_(cfg_.prefsPath) {
    assert(!gEngine && "only one Engine at a time");
    // Set before the systems are made, so that their constructors can already call current().
    gEngine = this;
    nr::random().setSeed(cfg_.seed);
    Assets::get().setRoots(cfg_.dataRoots);
    render_.displayWidth = render_.renderWidth = cfg_.displayWidth;
    render_.displayHeight = render_.renderHeight = cfg_.displayHeight;
    prefs_.load();
    for (auto make : SystemFactory::all()) systems_.push_back(make());
    // Stable, so systems with equal order() keep the order of their factories. Every later loop
    // over systems_ relies on this sorting.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    // Serials start at 1 and are not reused within the process; 0 marks an engine that is being
    // destroyed.
    static uint64_t engines = 0;
    serial_ = ++engines;
    scheduler_.setClock(0, 0);
}

Engine::~Engine() {
    serial_ = 0;
    if (scene_) {
        // Same order as in openLoadedScene: the systems let go while the scene is still whole,
        // then the waiting sequences are dropped, and only then do the objects go.
        for (auto& s : systems_) s->sceneClosing(*scene_);
        scheduler_.clear();
        scene_->shutdown();
        scene_.reset();
    }
    systems_.clear();
    // Shared data outlives the scene and the systems, and goes in reverse order of creation, so a
    // slot made later can still use an earlier one while it is destroyed.
    for (auto it = shared_.rbegin(); it != shared_.rend(); ++it) it->info->destroy(it->data);
    shared_.clear();
    if (gEngine == this) gEngine = nullptr;
}

// Finds a slot by the address of its info, not its contents, and creates the data on first
// request. Callers get the data pointer itself, which stays good when shared_ grows.
void* Engine::sharedSlot(const SharedInfo& info) {
    for (auto& s : shared_)
        if (s.info == &info) return s.data;
    shared_.push_back({&info, info.create()});
    return shared_.back().data;
}

std::vector<std::pair<const SharedInfo*, const void*>> Engine::sharedSlots() const {
    std::vector<std::pair<const SharedInfo*, const void*>> out;
    for (auto& s : shared_) out.emplace_back(s.info, s.data);
    return out;
}

Engine& Engine::current() {
    assert(gEngine && "no Engine: make one before using engine services");
    return *gEngine;
}

bool Engine::exists() { return gEngine != nullptr; }

// [SECTION] scenes ---------------------------------------------------------------------------------
std::string Engine::scenePath(std::string_view name) const {
    // With '/' refused, a name reaches only files directly in a root or its scenes folder. "Menu"
    // tries scenes/Menu.json, then Menu.json, in each root in turn, and the first file found
    // decides, even if it is then refused.
    std::string err;
    if (!Assets::isSafeName(name, err) || name.find('/') != std::string_view::npos) return "";
    for (auto& root : cfg_.dataRoots) {
        for (const char* sub : {"scenes/", ""}) {
            fs::path p = fs::path(root) / (std::string(sub) + std::string(name) + ".json");
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            if (!Assets::get().insideDataFolder(p.string(), err)) {
                log().error("scene \"{}\" is not read: {}", name, err);
                return "";
            }
            return p.string();
        }
    }
    return "";
}

bool Engine::sceneExists(std::string_view name) const { return !scenePath(name).empty(); }

bool Engine::replaceScene(const std::string& name) {
    std::string path = scenePath(name);
    if (path.empty()) {
        log().error("scene \"{}\" cannot be loaded: no scene file of that name; the current scene goes on", name);
        return false;
    }
    auto res = loadSceneFile(path, name);
    if (!res.scene) {
        for (auto& e : res.errors) log().error("{}", e.text());
        log().error("scene \"{}\" was not loaded ({} problem{}); the current scene goes on", name, res.errors.size(),
                    res.errors.size() == 1 ? "" : "s");
        return false;
    }
    openLoadedScene(std::move(res.scene));
    return true;
}

namespace {

// How many timed sequences the scene's behaviours may hold at once, hidden objects included: one
// for each sequence its type registers (a behaviour runs each of them once at a time).
size_t sequencesOf(const Scene& scene) {
    // Counts each type once, base types included, and reuses the sum: if a type registers two
    // sequences and its base one, ten such components add 30.
    std::unordered_map<const TypeInfo*, size_t> perType;
    size_t n = 0;
    scene.forEachObject([&](Object& o) {
        for (const auto& c : o.components()) {
            if (!c->type().isBehaviour) continue;
            auto [it, fresh] = perType.try_emplace(&c->type(), 0);
            if (fresh)
                for (const TypeInfo* t = &c->type(); t; t = t->base)
                    for (const OpInfo& op : t->ops) it->second += op.isSequence ? 1 : 0;
            n += it->second;
        }
    });
    return n;
}

}  // namespace

void Engine::openLoadedScene(std::unique_ptr<Scene> next) {
    if (scene_) {
        for (auto& s : systems_) s->sceneClosing(*scene_);
        scheduler_.clear();
        scene_->shutdown();
        scene_.reset();
    }
    // The store reaches the disk at every scene change.
    prefs_.saveIfDirty();
    scene_ = std::move(next);
    // The clock is attached and the scheduler's room reserved before activate(), so behaviours
    // that wake there find both ready.
    scene_->setClock(&time_);
    ++sceneChanges_;
    // The old scene's hover and taps mean nothing here. Clearing picked_ forces a fresh hover pick
    // even if the pointer has not moved.
    hovered_ = {};
    picked_ = false;
    scriptedTaps_.clear();
    log().info("scene \"{}\" opened", scene_->name());
    scheduler_.reserveForScene(sequencesOf(*scene_));
    scene_->activate();
    for (auto& s : systems_) s->sceneOpened(*scene_);
}

// Drops queued loads so that none replaces this scene at the next frame's end. Call it between
// frames: frame() keeps the scene in a local pointer, and code running inside a frame has
// loadScene for this.
bool Engine::openScene(std::string_view name) {
    pending_.clear();
    return replaceScene(std::string(name));
}

void Engine::loadScene(std::string_view name) {
    pending_.push_back({std::string(name), 0, false});
}

uint32_t Engine::loadSceneAsync(std::string_view name) {
    uint32_t r = nextRequest_++;
    pending_.push_back({std::string(name), r, true});
    return r;
}

void Engine::applyPendingLoad() {
    if (pending_.empty()) return;
    // The last request of the frame wins, as the later load would replace the earlier one.
    PendingLoad p = pending_.back();
    // Emptied before the load, so requests made while the new scene activates stay queued for the
    // next frame instead of being lost.
    std::vector<PendingLoad> all;
    all.swap(pending_);
    // On success no waiter needs resuming, since openLoadedScene has cleared the scheduler.
    bool ok = replaceScene(p.name);
    if (!ok) {
        // A failed load lets its waiters go on, like a finished one.
        for (auto& q : all)
            if (q.async) scheduler_.resumeSceneLoad(q.request);
    }
}

// [SECTION] frame ----------------------------------------------------------------------------------
void Engine::frame(float dt) {
    if (dt < 0) dt = 0;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;
    // A timeScale of 0 stops scaled time and the fixed steps, while the unscaled clocks run on.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    scheduler_.setClock(time_.time, time_.frameCount);

    // 1. input
    input_.beginFrame();
    Scene* s = scene_.get();
    // Without a scene only input and a queued load are handled, which is how loadScene can open
    // the first one.
    if (!s) {
        applyPendingLoad();
        return;
    }
    // 2. start-of-scene steps
    s->runStarts();
    // 3. fixed steps
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and frames of 1/60 s, the first frame runs no step, the second
    // runs one and carries about 0.0133 over. The small tolerance lets a step run when rounding
    // leaves the sum a hair short.
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0 && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        float frameDt = time_.deltaTime;
        // Hooks that read deltaTime see the fixed step here; the frame's own value is put back
        // after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        s->dispatchFixedUpdate();
        for (auto& sys : systems_) sys->fixedStep(time_.fixedDeltaTime);
        // A second loop, so that every system has stepped before any of them does its follow-up.
        for (auto& sys : systems_) sys->afterFixedStep();
        time_.deltaTime = frameDt;
        time_.inFixedStep = false;
    }
    // A 0.5 s frame at 0.02 would need 25 steps; 8 run and the rest is forgotten.
    if (steps == 8) fixedAccumulator_ = 0;  // a long hitch: drop the backlog rather than spiral
    // 4. pointer
    pointerStep();
    // 5. per-frame hooks
    s->dispatchUpdate();
    // 6. sequences
    scheduler_.resumeDue();
    // 7. engine systems
    for (auto& sys : systems_) sys->advance(time_.deltaTime);
    // 8. after-frame hooks
    s->dispatchLateUpdate();
    // 9. render, then the GUI pass
    for (auto& sys : systems_) sys->render();
    gui_.begin(render_.displayWidth, render_.displayHeight);
    s->dispatchGui();
    // 10. end of frame
    scheduler_.resumeEndOfFrame();
    // Destroyed objects are flushed only after the last hook of the frame. The pending load comes
    // last because it may free the scene that s points to.
    s->flushDestroys(time_.time);
    s->compactLists();
    applyPendingLoad();
}

// [SECTION] pointer --------------------------------------------------------------------------------
void Engine::queueTap(Object* target) {
    // A handle, since the target may be gone when pointerStep delivers the tap; tappable() turns
    // away a null lookup.
    if (target) scriptedTaps_.push_back(target->handle());
}

// The first system, by order(), that can make a ray wins; out is meaningful only when this returns
// true.
bool Engine::pointerRay(Vec2 p, Ray& out) const {
    for (auto& s : systems_)
        if (s->pointerRay(p, out)) return true;
    return false;
}

Object* Engine::hovered() const { return static_cast<Object*>(HandleTable::lookup(hovered_)); }

static bool tappable(Object* o) {
    // A finger only reaches objects that are shown and whose collider or button is on.
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) return false;
    // The core does not see the physics layer: its collider type by name, looked up once.
    static const TypeInfo* const collider = Registry::get().find("Collider");
    // One enabled collider or button is enough. If no Collider type is registered, only buttons
    // count.
    for (auto& c : o->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if ((collider && c->type().isA(*collider)) || c->is<UIButton>()) return true;
    }
    return false;
}

void Engine::dispatchTap(Object* o) {
    if (!tappable(o)) return;
    // Walks a snapshot because a handler may add or remove components, and checks each one again
    // because an earlier handler may have disabled it.
    ComponentSnapshot(*o).forEach([&](Component& c) {
        if (!c.isActiveAndEnabled()) return;
        if (auto* b = c.as<Behaviour>()) b->onTap();
        else if (auto* btn = c.as<UIButton>()) btn->click();
        else if (c.type().op("tap")) sendMessage(o, "tap");
    });
}

void Engine::pointerStep() {
    Scene* s = scene_.get();
    // Scripted taps first, then the real pointer.
    if (!scriptedTaps_.empty()) {
        std::vector<Handle> taps;
        // Swapped out first, so a tap queued by a handler waits for the next frame rather than
        // changing the list being walked.
        taps.swap(scriptedTaps_);
        for (Handle h : taps) dispatchTap(static_cast<Object*>(HandleTable::lookup(h)));
    }
    Vec2 p = input_.pointer();
    // Screen origin is bottom-left for the pointer, top-left for the GUI.
    Vec2 guiPoint{p.x, float(render_.displayHeight) - p.y};
    UIButton* btn = nullptr;
    if (input_.buttonDown(0)) {
        for (Object* r : s->roots())
            if (UIButton* b = pickButton(r, guiPoint, render_.displayWidth, render_.displayHeight))
                if (!btn || b->depth >= btn->depth) btn = b;
        // A GUI button takes the press: the hover pick and any object behind it are skipped this
        // frame. At equal depth the later root wins.
        if (btn) {
            btn->click();
            return;
        }
    }
    // The hover pick casts a ray only when what lies under the pointer may have changed: a press,
    // the pointer or the view moved, or the hovered object went away. No pointer, no pick.
    Object* prev = hovered();
    bool pressed = input_.buttonDown(0);
    Ray ray;
    bool hasRay = input_.hasPointer() && pointerRay(guiPoint, ray);
    // Compares the rays exactly, so the slightest move of pointer or camera picks again. Two
    // frames in a row without a ray also count as unchanged.
    bool sameView = picked_ && hasRay == pickHadRay_ &&
                    (!hasRay || (ray.origin == pickRay_.origin && ray.direction == pickRay_.direction));
    bool hoverStale = bool(hovered_) && (!prev || !prev->activeInHierarchy());
    if (!pressed && sameView && !hoverStale) return;
    picked_ = true;
    pickHadRay_ = hasRay;
    pickRay_ = ray;
    Object* best = nullptr;
    float bestDist = 1e30f;
    if (hasRay)
        for (auto& sys : systems_) {
            // Starts as far as bestDist does, so an object reported without a distance cannot win.
            // On a tie the earlier system keeps the pick.
            float d = 1e30f;
            if (Object* o = sys->pick(guiPoint, d))
                if (d < bestDist) { best = o; bestDist = d; }
        }
    if (best != prev) {
        if (prev) prev->forEach<Behaviour>([](Behaviour& b) { if (b.isActiveAndEnabled()) b.onPointerExit(); });
        // Changed between the two calls, so exit handlers still see the old object in hovered()
        // and enter handlers the new one.
        hovered_ = best ? best->handle() : Handle{};
        if (best) best->forEach<Behaviour>([](Behaviour& b) { if (b.isActiveAndEnabled()) b.onPointerEnter(); });
    }
    if (input_.buttonDown(0) && best) dispatchTap(best);
}

// [SECTION] application ----------------------------------------------------------------------------
void Engine::setQuality(int level) { render_.qualityLevel = std::clamp(level, 0, 5); }

// Changes the render size only; the pointer and the GUI go on using the display size.
void Engine::setResolution(int w, int h, bool fsw) {
    render_.renderWidth = std::max(1, w);
    render_.renderHeight = std::max(1, h);
    render_.fullScreenWindow = fsw;
}

// Also resets the render size to match, so a custom resolution has to be set after this, not
// before.
void Engine::setDisplay(int w, int h) {
    render_.displayWidth = std::max(1, w);
    render_.displayHeight = std::max(1, h);
    render_.renderWidth = render_.displayWidth;
    render_.renderHeight = render_.displayHeight;
}

bool Engine::persist() { return prefs_.saveIfDirty(); }

// Saves now, because the next scene change, which would also save, may not come once suspended.
void Engine::suspend() {
    ++suspensions_;
    persist();
}

// [SECTION] awaiting a load ------------------------------------------------------------------------
void SceneLoadRequest::await_suspend(Sequence::Handle h) const {
    // Parks the sequence under its request number, the same number applyPendingLoad passes to
    // resumeSceneLoad after a failed load.
    Scheduler::current().suspend(h.promise().slot, WaitKind::SceneLoad, 0, request);
}

SceneLoadRequest loadSceneAsync(std::string_view name) { return {Engine::current().loadSceneAsync(name)}; }

}  // namespace nr

namespace nr {
// The live clock, not a copy: a timeScale written through it takes effect when the next frame()
// computes deltaTime.
Time& time() { return Engine::current().time(); }
}  // namespace nr
