/*
 * Swaps two objects when a collider tagged Player enters; the flag, set before anything else,
 * turns any later entry away.
 */
#include "level/Trigger2OnOff.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(Trigger2OnOff, "LevelBehaviour", NR_REQUIRED(onl), NR_REQUIRED(offl), NR_PROP("triggerEnter", entered))

void Trigger2OnOff::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player") || triggerEnter) return;
    triggerEnter = true;
    show(onl);
    hide(offl);
    destroySelf();
}

}  // namespace nr
