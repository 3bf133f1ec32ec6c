#pragma once
// The player's event hub and its activities. An activity (running, for now) is something the
// player does for a while; the hub asks its listeners before one may start or stop, so that
// game rules such as a stamina budget can refuse a run without the controller knowing them.
//
//   class StaminaRun : public Behaviour, public ActivityListener {
//       bool canStart(const Activity& a) override { return a.name() != "Run" || CanStart_Run(); }
//   };
//   ... hub = EventHub::find(); hub->addListener(this); ... hub->run()->active() ...
//
// Listeners are held by handle: one that is destroyed simply stops being asked.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/scene/Object.h"

namespace nr {

class Activity;
class RunActivity;
class Scene;

class ActivityListener {
public:
    virtual ~ActivityListener() = default;
    // Asked on every attempt to start `a`; one false answer keeps it from starting.
    virtual bool canStart(const Activity& a) { return true; }
    // Asked on every request to stop `a`; one false answer keeps it going.
    virtual bool canStop(const Activity& a) { return true; }
    virtual void activityStarted(const Activity& a) {}
    virtual void activityStopped(const Activity& a) {}
};

class EventHub : public Component {
    NR_TYPE(EventHub)
public:
    // The hub of the scene's player: the first enabled hub in scene order on a shown object, else
    // on a hidden one (a player that appears after the opening film); null when there is none.
    static EventHub* find();
    static EventHub* find(const Scene& scene);

    // `listener` must be a component that also derives from ActivityListener. Adding twice is
    // harmless; removing one that is not there too.
    void addListener(Component* listener);
    void removeListener(Component* listener);
    int listenerCount() const;

    RunActivity* run() const;  // the run activity on the hub's object, or null

    // Engine side: what the activities ask.
    bool askStart(const Activity& a);
    bool askStop(const Activity& a);
    void tellStarted(const Activity& a);
    void tellStopped(const Activity& a);

private:
    template <class F> bool all(F&& f);
    std::vector<Handle> listeners_;
};

// A named activity that lives on the hub's object.
class Activity : public Component {
    NR_TYPE(Activity)
public:
    float minDuration = 0;  // seconds a started activity keeps going before a stop request is honoured
    float minPause = 0;     // seconds after a stop before it may start again

    virtual const char* name() const = 0;
    bool active() const { return active_; }
    float activeTime() const;  // seconds since it started (0 when inactive)

    // The player asks: starts when it is not running, the pause is over and every listener agrees.
    bool tryStart();
    // Stops when it runs, its minimum duration is over and every listener agrees.
    bool tryStop();
    // Stops at once, asking nobody (death, freezing, the scene going).
    void stop();

    // Scene-data forms of the three.
    void TryStart() { tryStart(); }
    void TryStop() { tryStop(); }
    void Stop() { stop(); }

    void onDisable() override { stop(); }

private:
    EventHub* hub() const;
    bool active_ = false;
    double startedAt_ = 0;
    double stoppedAt_ = -1e9;
};

// Running: while it is active the controller moves the motor faster by `speedMultiplier`.
class RunActivity : public Activity {
    NR_TYPE(RunActivity)
public:
    float speedMultiplier = 1.8f;
    const char* name() const override { return "Run"; }
};

}  // namespace nr
