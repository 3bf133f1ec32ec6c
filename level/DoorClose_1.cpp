/*
 * Shuts the doorway on Door before starting the sound and the motion, both carried by Door.
 */
#include "level/DoorClose_1.h"

namespace nr {

NR_REGISTER(DoorClose_1, "LevelBehaviour",
    NR_REQUIRED(Door), NR_REQUIRED(DoorClose), NR_REQUIRED(closeSound),
    NR_OP(Close))

void DoorClose_1::Close() {
    setDoorway(Door, false);
    playSound(Door, closeSound, 1.0f);
    playClip(Door, DoorClose);
}

}  // namespace nr
