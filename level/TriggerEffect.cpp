/*
 * Keeps a camera's blur and a second object switched on between the entry and the exit of a
 * collider tagged Player, with triggerEnter recording the state; other tags change nothing.
 */
#include "level/TriggerEffect.h"

#include "engine/render/RenderComponents.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(TriggerEffect, "LevelBehaviour", NR_REQUIRED(PlayerCamera), NR_REQUIRED(Serdce), NR_PROP("triggerEnter", inside))

void TriggerEffect::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    triggerEnter = true;
    switchComponents<BlurEffect>(PlayerCamera, true);
    show(Serdce);
}

void TriggerEffect::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    triggerEnter = false;
    switchComponents<BlurEffect>(PlayerCamera, false);
    hide(Serdce);
}

}  // namespace nr
