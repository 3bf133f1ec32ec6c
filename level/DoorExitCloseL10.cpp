/*
 * Shows a message for a fixed time, with DoorO's colliders off so that no second tap overlaps the
 * wait.
 */
#include "level/DoorExitCloseL10.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(DoorExitCloseL10, "LevelBehaviour",
    NR_REQUIRED(SMS), NR_REQUIRED(DoorO),
    NR_OP(picap))

Sequence DoorExitCloseL10::picap() {
    show(SMS);
    switchComponents<Collider>(DoorO, false);
    co_await wait(4);
    switchComponents<Collider>(DoorO, true);
    hide(SMS);
}

}  // namespace nr
