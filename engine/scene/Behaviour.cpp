/*
 * Connects a behaviour to its scene's hook lists and to the scheduler, and words its problem
 * reports. Attaching either queues the first start or enlists it again, and detaching undoes the
 * listing and ends its sequences. Reports go through firstReport(), which remembers field and
 * problem text, so a fault met every frame logs one line.
 */
#include "engine/scene/Behaviour.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER_BASE(Behaviour, "Component")

SequenceId Behaviour::start(Sequence s) { return start("", std::move(s)); }

SequenceId Behaviour::start(std::string_view name, Sequence s) {
    if (!object().activeInHierarchy() || isDestroyed()) {
        // Matches what a hidden object can do: nothing runs on it.
        log().warn("{} on \"{}\": sequence \"{}\" not started, the object is inactive", type().name,
                   object().path(), name);
        // The caller gets a default id, as no sequence exists to stop later.
        return {};
    }
    return Scheduler::current().start(this, name, std::move(s));
}

void Behaviour::stop(std::string_view name) { Scheduler::current().stop(this, name); }
void Behaviour::stop(SequenceId id) { Scheduler::current().stop(id); }
void Behaviour::stopAll() { Scheduler::current().stopAll(this); }

void Behaviour::attachToEngine() {
    // A behaviour that has started already goes straight back into the hook lists, so enabling it
    // again does not queue a second start.
    if (started_) object().scene().enlist(this);
    else object().scene().queueStart(this);
}

void Behaviour::detachFromEngine() {
    object().scene().delist(this);
    // Sequences belong to the scheduler and not to the hook lists, so delisting alone would leave
    // them running.
    stopAll();
}

void Behaviour::destroy(Object* o, float delay) {
    if (o) o->scene().destroy(o, delay);
}

Object* Behaviour::instantiate(const AssetRef<Prefab>& templ, Vec3 position, Quat rotation) {
    if (!need(templ)) return nullptr;
    return object().scene().instantiate(*templ.get(), position, rotation);
}

std::string Behaviour::fieldName(const void* member) const {
    std::vector<const FieldInfo*> fields;
    type().allFields(fields);
    // The registry's accessors take a mutable object; here the results serve only for comparing
    // addresses and reading list sizes.
    auto* self = const_cast<Behaviour*>(this);
    for (const FieldInfo* f : fields) {
        if (!f->access) continue;
        void* at = f->access(self);
        if (at == member) return f->name;
        // The list itself did not match, so its elements are tried; the third element of Doors
        // yields "Doors[2]".
        if (f->kind == FieldKind::List && f->listSize && f->listAt)
            for (size_t i = 0, n = f->listSize(at); i < n; ++i)
                if (f->listAt(at, i) == member) return nr::format("{}[{}]", f->name, i);
    }
    return {};
}

bool Behaviour::firstReport(const void* member, std::string_view what) const {
    for (const Reported& r : reported_)
        if (r.field == member && r.what == what) return false;
    // The text is copied because the view may point at a string that ends with the caller.
    reported_.push_back({member, std::string(what)});
    return true;
}

static std::string nameOr(std::string name) {
    return name.empty() ? std::string("(a reference found at run time)") : name;
}

void Behaviour::reportOnceAt(const void* member, std::string_view problem) const {
    if (!firstReport(member, problem)) return;
    std::string name = fieldName(member);
    if (name.empty())  // state found at run time: the problem says it all
        log().error("{}: {} on \"{}\": {}; step skipped", object().scene().name(), type().name, object().path(),
                    problem);
    else
        log().error("{}: {} on \"{}\": field \"{}\" {}; step skipped", object().scene().name(), type().name,
                    object().path(), name, problem);
}

void Behaviour::reportLackingAt(const void* member, const Object& carrier, std::string_view what,
                                std::string_view skipped) const {
    // The carrier is not part of the key: a second object in the same field with the same lack
    // stays unreported.
    if (!firstReport(member, what)) return;
    log().error("{}: {} on \"{}\": \"{}\" ({}) has {}; {}", object().scene().name(), type().name, object().path(),
                carrier.path(), nameOr(fieldName(member)), what, skipped);
}

}  // namespace nr
