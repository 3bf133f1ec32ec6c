#include "ai/FPSInteraction.h"

#include "engine/kit/CharacterMotor.h"

namespace nr {

NR_REGISTER(FPSInteraction, "GameBehaviour", NR_FIELD(pushPower))

// The motor moves in frame step 7, so its touches are read after it.
void FPSInteraction::lateUpdate() {
    auto* m = object().get<CharacterMotor>();
    if (!m) return;
    for (const ControllerHit& h : m->hits()) {
        Collider* c = h.collider.get();
        Rigidbody* b = c ? c->attachedRigidbody() : nullptr;
        if (!b || b->isKinematic || h.moveDirection.y < -0.3f) continue;
        b->setVelocity({h.moveDirection.x * pushPower, 0, h.moveDirection.z * pushPower});
    }
}

}  // namespace nr
