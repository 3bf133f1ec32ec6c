#pragma once
// The base of every game behaviour: the hooks the engine calls in its frame order, timed
// sequences, and short-hands for the engine services a level script uses.
//
// Frame order: input, start-of-scene steps, fixed steps (fixedUpdate, physics, trigger and
// collision reports), pointer (enter/exit, taps), update, sequences, engine systems, lateUpdate,
// render and onGUI, end of frame (end-of-frame waits, destroys, a pending scene change).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"  // prefs(), input(), loadSceneAsync() in every behaviour
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"

namespace nr {

class Collider;
struct Collision;
class Engine;
class Prefs;
class Input;
class Gui;
class Prefab;
struct Time;

class Behaviour : public Component {
    NR_TYPE(Behaviour)
public:
    // Hooks (creation, enable, disable and destroy come from Component).
    virtual void onStart() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onTap() {}
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    virtual void onGUI() {}

    // Timed sequences. Each runs to its first wait at once.
    SequenceId start(Sequence s);
    SequenceId start(std::string_view name, Sequence s);
    void stop(std::string_view name);
    void stop(SequenceId id);
    void stopAll();

    bool started() const { return started_; }

protected:
    // Short-hands for the services scripts use most.
    static Engine& engine();
    static Prefs& prefs();
    static Input& input();
    static Gui& gui();
    static const Time& frameTime();
    static float deltaTime();
    static Object* findWithTag(std::string_view tag);
    static void destroy(Object* o, float delay = 0);
    static void loadScene(std::string_view name);
    Object* instantiate(const AssetRef<Prefab>& templ, Vec3 position, Quat rotation);

    // Logs once that a reference the step needs is missing; returns true when it is set.
    // Use:   if (!required(Player, "Player")) co_return;
    bool required(const ObjectRef& r, const char* field) const;
    bool required(const RefBase& r, const char* field) const;
    bool required(const AssetRefBase& r, const char* field) const;
    void missingField(const char* field) const;

    void attachToEngine() override;
    void detachFromEngine() override;

private:
    friend class Scene;
    friend class Engine;
    bool started_ = false;
    bool startQueued_ = false;
    uint32_t listSlot_[4] = {~0u, ~0u, ~0u, ~0u};  // place in the scene's hook lists
};

}  // namespace nr
