#include "level/DoorL9.h"

namespace nr {

NR_REGISTER(DoorL9, "LevelBehaviour",
    NR_REQUIRED(Door), NR_REQUIRED(DoorClose), NR_REQUIRED(closeSound), NR_REQUIRED(OpenSound),
    NR_REQUIRED(DoorOpen),
    NR_OP(Close), NR_OP(Open))

void DoorL9::Close() {
    playSound(Door, closeSound, 1.0f);
    playClip(Door, DoorClose);
}

void DoorL9::Open() {
    playSound(Door, OpenSound, 1.0f);
    playClip(Door, DoorOpen);
}

}  // namespace nr
