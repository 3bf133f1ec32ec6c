#include "level/TriggerEffect.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(TriggerEffect, "LevelBehaviour", NR_REQUIRED(PlayerCamera), NR_REQUIRED(Serdce), NR_PROP("triggerEnter", inside))

void TriggerEffect::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    triggerEnter = true;
    componentOn(LV(PlayerCamera), "BlurEffect", true);
    show(LV(Serdce));
}

void TriggerEffect::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    triggerEnter = false;
    componentOn(LV(PlayerCamera), "BlurEffect", false);
    hide(LV(Serdce));
}

}  // namespace nr
