/*
 * Turns taps and trigger entries into calls on scene objects by running a list of bindings in
 * order, each with this object passed along.
 */
#include "level/LevelTap.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(LevelTap, "LevelBehaviour", NR_FIELD_AS(bindings, "onTap"), NR_PROP("taps", taps))
NR_REGISTER(LevelTrigger, "LevelBehaviour", NR_FIELD(onEnter), NR_FIELD(tag), NR_FIELD(once), NR_PROP("fired", fired))

void LevelTap::onTap() {
    ++taps_;
    for (const Binding& b : bindings) invokeBinding(b, &object());
}

void LevelTrigger::onTriggerEnter(Collider& other) {
    if (!tag.empty() && !other.object().compareTag(tag)) return;
    if (once && fired_ > 0) return;
    // Counted before the bindings run and only for colliders that pass the tag check, so a wrong
    // tag does not use up a once trigger.
    ++fired_;
    for (const Binding& b : onEnter) invokeBinding(b, &object());
}

}  // namespace nr
