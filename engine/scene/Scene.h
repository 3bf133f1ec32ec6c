#pragma once
// One loaded scene: its objects, the behaviours' hook lists in dispatch order, queued destroys,
// and state shared by the behaviours of this scene only (scene-local slots).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"

namespace nr {

class Behaviour;
class Prefab;
struct Time;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<Object*>& roots() const { return roots_; }
    bool isActivated() const { return activated_; }

    // Creation. Objects made while the scene runs are live at once.
    Object* createObject(std::string name, Object* parent = nullptr);
    // Copies an object template into the scene; its hooks run at once.
    Object* instantiate(const Prefab& templ, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Destroys at the end of the frame (or `delay` seconds later).
    void destroy(Object* o, float delay = 0);
    void destroy(Component* c);

    // Look-ups. Paths run from the scene root ("Menu/Start"); a leading "/" is allowed.
    Object* find(std::string_view path) const;
    Object* findByName(std::string_view name, bool includeInactive = false) const;
    Object* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    // Depth-first walk in scene order, inactive objects included.
    void forEachObject(const std::function<void(Object&)>& fn) const;
    size_t objectCount() const { return objects_.size(); }

    // Components of one type that are active and enabled, in the order they became so. Types whose
    // scene has "the one X" (the main camera, the environment) keep it from their enable and
    // disable hooks, so that finding X walks a list of one or two instead of the whole scene.
    void noteEnabled(Component& c, bool on);
    const std::vector<Component*>& enabledOf(const TypeInfo& type) const;
    // True when `a` comes before `b` in scene order (depth first, as forEachObject walks).
    bool precedes(const Object* a, const Object* b) const;

    // Objects whose pose changed since the last take, each once (see Object::poseQueued). The
    // physics step takes them to move the static colliders that are on or below them.
    void notePoseChange(Object* o) { posesChanged_.push_back(o->handle()); }
    std::vector<Handle>& posesChanged() { return posesChanged_; }

    // State shared by the behaviours of this scene, made on first use and gone with the scene.
    template <class T> T& local() {
        auto& slot = locals_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

    // [SECTION] engine side ------------------------------------------------------------------------
    // Runs creation and enable hooks of every object, in scene order.
    void activate();
    // Disables and destroys everything (hooks run), as the scene closes.
    void shutdown();
    void flushDestroys(double now);
    // The frame clock a delayed destroy counts from (the engine's, while the scene is its own).
    void setClock(const Time* clock) { clock_ = clock; }
    void runStarts();
    void dispatchUpdate();
    void dispatchLateUpdate();
    void dispatchFixedUpdate();
    void dispatchGui();
    void compactLists();

    void addRoot(Object* o) { roots_.push_back(o); }
    void removeRoot(Object* o);
    void enlist(Behaviour* b);
    void delist(Behaviour* b);
    void queueStart(Behaviour* b);
    Object* adopt(std::unique_ptr<Object> o, Object* parent);
    void makeLive(Object* root);  // a subtree built outside the scene's activation becomes live

private:
    enum List { kUpdate, kLate, kFixed, kGui, kLists };
    void reserveForPlay();
    void dispatch(List l, void (Behaviour::*hook)());
    void destroyNow(Object* o);

    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Behaviour*> lists_[kLists];
    bool listHoles_[kLists] = {};
    std::vector<Handle> startQueue_;
    std::vector<Handle> startBatch_;
    struct PendingDestroy { Handle obj; Handle comp; double at; };
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> destroysBatch_, destroysLater_;  // flushDestroys' buffers, kept
    std::vector<Object*> destroySubtree_, destroyStack_;  // destroyNow's walk, kept
    std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
    const Time* clock_ = nullptr;
    std::vector<std::pair<const TypeInfo*, std::vector<Component*>>> enabled_;
    std::vector<Handle> posesChanged_;
    bool activated_ = false;
    bool shuttingDown_ = false;
};

}  // namespace nr
