#pragma once
// The base of every game behaviour: the hooks the engine calls in its frame order, timed
// sequences, and short-hands for the engine services a level script uses.
//
// Frame order: input, start-of-scene steps, fixed steps (fixedUpdate, physics, trigger and
// collision reports), pointer (enter/exit, taps), update, sequences, engine systems, lateUpdate,
// render and onGUI, end of frame (end-of-frame waits, destroys, a pending scene change).
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Registry.h"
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

    // The row of the family kind this behaviour was made as (NR_FAMILY).
    template <class Row> const Row& familyRow() const {
        assert(type().rowType == &reg::rowKey<Row> && "familyRow: this type is not a kind of a family with that row");
        return *static_cast<const Row*>(type().row);
    }

protected:
    // Short-hands for the services scripts use most (their bodies are the engine's, one layer up:
    // include engine/Engine.h, as game/GameBehaviour.h does, to use what they return).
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

    // The one policy for what is missing: `if (!need(Door)) return;`. True when the reference is
    // set; when not, one log line names the scene, object, behaviour and field (found in the
    // registry from the member itself) the first time for that field, and the caller skips the step.
    bool need(const ObjectRef& r) const { return r ? true : (reportOnce(r, "is not set"), false); }
    bool need(const RefBase& r) const { return r.component() ? true : (reportOnce(r, "is not set"), false); }
    bool need(const AssetRefBase& r) const { return r.isAssigned() ? true : (reportOnce(r, "is not set"), false); }
    // Reports a problem with one of this behaviour's fields ("is empty"), once per field and
    // problem for the life of the behaviour. A member that is not an inspector field (a reference
    // found at run time) is reported by the problem's text alone.
    template <class M> void reportOnce(const M& field, std::string_view problem) const {
        reportOnceAt(static_cast<const void*>(&field), problem);
    }
    // The object a field names lacks what a step needs: `"Doll" (Kukla) has no Animator;
    // switching on skipped`, once per field and lack.
    template <class M> void reportLacking(const M& field, const Object& carrier, std::string_view what,
                                          std::string_view skipped) const {
        reportLackingAt(static_cast<const void*>(&field), carrier, what, skipped);
    }
    // The inspector name of a member of this behaviour ("Doors[2]" inside a list); "" when the
    // member is not an inspector field.
    std::string fieldName(const void* member) const;
    void reportOnceAt(const void* member, std::string_view problem) const;
    void reportLackingAt(const void* member, const Object& carrier, std::string_view what,
                         std::string_view skipped) const;

    void attachToEngine() override;
    void detachFromEngine() override;

private:
    friend class Scene;
    friend class Engine;
    bool firstReport(const void* member, std::string_view what) const;
    struct Reported { const void* field; std::string what; };
    mutable std::vector<Reported> reported_;  // what was already reported, by field
    bool started_ = false;
    bool startQueued_ = false;
    uint32_t listSlot_[4] = {~0u, ~0u, ~0u, ~0u};  // place in the scene's hook lists
};

}  // namespace nr
