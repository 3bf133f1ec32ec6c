#include "level/DoorL9.h"

namespace nr {

NR_REGISTER(DoorL9, "LevelBehaviour",
    NR_REQUIRED(Door), NR_REQUIRED(DoorClose), NR_REQUIRED(closeSound), NR_REQUIRED(OpenSound),
    NR_REQUIRED(DoorOpen),
    NR_OP(Close), NR_OP(Open))

void DoorL9::Close() {
    playSound(LV(Door), LV(closeSound), 1.0f);
    playClip(LV(Door), LV(DoorClose));
}

void DoorL9::Open() {
    playSound(LV(Door), LV(OpenSound), 1.0f);
    playClip(LV(Door), LV(DoorOpen));
}

}  // namespace nr
