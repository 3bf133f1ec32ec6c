/*
 * Makes the whole pickup swap in one call and keeps no state, so a repeated call changes nothing
 * more.
 */
#include "level/DoorKeyDrop.h"

namespace nr {

NR_REGISTER(DoorKeyDrop, "LevelBehaviour",
    NR_REQUIRED(DoorClose), NR_REQUIRED(DoorOpen), NR_REQUIRED(Pic), NR_REQUIRED(Key), NR_REQUIRED(TriggerM),
    NR_OP(Picap))

void DoorKeyDrop::Picap() {
    hide(DoorClose);
    show(DoorOpen);
    show(Pic);
    hide(Key);
    show(TriggerM);
}

}  // namespace nr
