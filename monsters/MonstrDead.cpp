/*
 * Waits for the first collider tagged "Monstr", switches two objects, then destroys its own.
 */
#include "monsters/MonstrDead.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(MonstrDead, "GameBehaviour", NR_REQUIRED(onl), NR_REQUIRED(offl), NR_PROP("triggerEnter", triggerEnter))

void MonstrDead::onTriggerEnter(Collider& other) {
    if (triggerEnter_ || !other.object().compareTag("Monstr")) return;
    // Set first, so a further entry before the object is gone does nothing.
    triggerEnter_ = true;
    if (need(onl)) onl->setActive(true);
    if (need(offl)) offl->setActive(false);
    destroy(&object());
}

}  // namespace nr
