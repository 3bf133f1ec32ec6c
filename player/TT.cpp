/*
 * Reacts once to a collider tagged Player by switching two objects and then itself.
 */
#include "player/TT.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(TT, "GameBehaviour", NR_REQUIRED(onl), NR_REQUIRED(offl), NR_PROP("triggerEnter", entered))

void TT::onTriggerEnter(Collider& other) {
    if (triggerEnter || !other.object().compareTag("Player")) return;
    // Kept so that a later entry does nothing, even if this object is shown again.
    triggerEnter = true;
    if (onl) onl->setActive(true);
    if (offl) offl->setActive(false);
    object().setActive(false);
}

}  // namespace nr
