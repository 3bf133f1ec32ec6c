/*
 * Checks each trigger contact against `tag` and `once`, then runs the enter or exit bindings.
 */
#include "engine/physics/TriggerBinding.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(TriggerBinding, "Behaviour", NR_FIELD(tag), NR_FIELD(once), NR_FIELD(onEnter), NR_FIELD(onExit), NR_PROP("fired", fired))

bool TriggerBinding::matches(Collider& other) const { return tag.empty() || other.object().compareTag(tag); }

void TriggerBinding::onTriggerEnter(Collider& other) {
    if (!matches(other) || (once && fired_ > 0)) return;
    ++fired_;
    runBindings(onEnter, &object());
}

void TriggerBinding::onTriggerExit(Collider& other) {
    // Leaving has a flag of its own, so `once` limits the two lists separately.
    if (!matches(other) || (once && exited_)) return;
    exited_ = true;
    runBindings(onExit, &object());
}

}  // namespace nr
