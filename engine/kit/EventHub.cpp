#include "engine/kit/EventHub.h"

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(EventHub, "Component",
    NR_PROP("listeners", listenerCount))

NR_REGISTER(Activity, "Component",
    NR_FIELD(minDuration), NR_FIELD(minPause),
    NR_PROP("active", active), NR_PROP("activeTime", activeTime),
    NR_OP(TryStart), NR_OP(TryStop), NR_OP(Stop))

NR_REGISTER(RunActivity, "Activity", NR_FIELD(speedMultiplier))

// [SECTION] EventHub ------------------------------------------------------------------------------
// Shown as the scene has it, whether or not its activation has reached it yet: listeners look the
// hub up in their creation hooks, which may run before the player's object is live.
static bool shownInTree(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

EventHub* EventHub::find(const Scene& scene) {
    // A level may keep its player hidden until its opening film ends: take that hub then.
    EventHub *shown = nullptr, *hidden = nullptr;
    scene.forEachObject([&](Object& o) {
        if (shown || o.isDestroyed()) return;
        auto* h = o.get<EventHub>();
        if (!h || !h->enabled()) return;
        if (shownInTree(o)) shown = h;
        else if (!hidden) hidden = h;
    });
    return shown ? shown : hidden;
}

EventHub* EventHub::find() {
    if (!Engine::exists() || !Engine::current().scene()) return nullptr;
    return find(*Engine::current().scene());
}

void EventHub::addListener(Component* c) {
    if (!c || !dynamic_cast<ActivityListener*>(c)) return;
    for (Handle h : listeners_)
        if (h == c->handle()) return;
    listeners_.push_back(c->handle());
}

void EventHub::removeListener(Component* c) {
    if (!c) return;
    std::erase(listeners_, c->handle());
}

int EventHub::listenerCount() const {
    int n = 0;
    for (Handle h : listeners_)
        if (HandleTable::lookup(h)) ++n;
    return n;
}

RunActivity* EventHub::run() const { return object().get<RunActivity>(); }

// Copies the list first: a listener may add or remove listeners (or destroy itself) while asked.
template <class F>
bool EventHub::all(F&& f) {
    Handle copy[16];
    std::vector<Handle> big;
    const Handle* hs = copy;
    size_t n = listeners_.size();
    if (n <= 16) std::copy(listeners_.begin(), listeners_.end(), copy);
    else { big = listeners_; hs = big.data(); }
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(HandleTable::lookup(hs[i]));
        if (!c || c->isDestroyed()) continue;
        if (auto* l = dynamic_cast<ActivityListener*>(c); l && !f(*l)) ok = false;
    }
    std::erase_if(listeners_, [](Handle h) { return HandleTable::lookup(h) == nullptr; });
    return ok;
}

bool EventHub::askStart(const Activity& a) { return all([&](ActivityListener& l) { return l.canStart(a); }); }
bool EventHub::askStop(const Activity& a) { return all([&](ActivityListener& l) { return l.canStop(a); }); }
void EventHub::tellStarted(const Activity& a) { all([&](ActivityListener& l) { l.activityStarted(a); return true; }); }
void EventHub::tellStopped(const Activity& a) { all([&](ActivityListener& l) { l.activityStopped(a); return true; }); }

// [SECTION] Activity ------------------------------------------------------------------------------
static double now() { return Engine::exists() ? Engine::current().time().time : 0.0; }

EventHub* Activity::hub() const {
    auto* h = object().get<EventHub>();
    return h && h->isActiveAndEnabled() ? h : nullptr;
}

float Activity::activeTime() const { return active_ ? float(now() - startedAt_) : 0.0f; }

bool Activity::tryStart() {
    if (active_ || !isActiveAndEnabled()) return false;
    if (now() - stoppedAt_ < double(minPause)) return false;
    EventHub* h = hub();
    if (h && !h->askStart(*this)) return false;
    // A listener may have switched us off while it was asked.
    if (!isActiveAndEnabled()) return false;
    active_ = true;
    startedAt_ = now();
    if (h) h->tellStarted(*this);
    return true;
}

bool Activity::tryStop() {
    if (!active_) return false;
    if (now() - startedAt_ < double(minDuration)) return false;
    EventHub* h = hub();
    if (h && !h->askStop(*this)) return false;
    stop();
    return true;
}

void Activity::stop() {
    if (!active_) return;
    active_ = false;
    stoppedAt_ = now();
    if (EventHub* h = hub()) h->tellStopped(*this);
}

}  // namespace nr
