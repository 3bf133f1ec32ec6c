#include "level/DoorClose_1.h"

namespace nr {

NR_REGISTER(DoorClose_1, "LevelBehaviour",
    NR_REQUIRED(Door), NR_REQUIRED(DoorClose), NR_REQUIRED(closeSound),
    NR_OP(Close))

void DoorClose_1::Close() {
    playSound(LV(Door), LV(closeSound), 1.0f);
    playClip(LV(Door), LV(DoorClose));
}

}  // namespace nr
