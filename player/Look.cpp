/*
 * Turns its object toward the target's current position on each fixed step.
 */
#include "player/Look.h"

namespace nr {

NR_REGISTER(Look, "GameBehaviour", NR_FIELD(playerTarget))

void Look::fixedUpdate() {
    if (Object* t = playerTarget.get()) object().lookAt(t->position());
}

}  // namespace nr
