#include "level/DoorL9.h"

namespace nr {

NR_REGISTER(DoorL9, "LevelBehaviour",
    NR_REQUIRED(Door), NR_REQUIRED(DoorClose), NR_REQUIRED(closeSound), NR_REQUIRED(OpenSound),
    NR_REQUIRED(DoorOpen),
    NR_OP(Close), NR_OP(Open))

// The hunters' way through it (a doorway on this door, its frame) shuts as the leaf starts to close
// and opens as it starts to open: the door opens by itself to let the hound in.
void DoorL9::Close() {
    setDoorway(ObjectRef(&object()), false);
    playSound(Door, closeSound, 1.0f);
    playClip(Door, DoorClose);
}

void DoorL9::Open() {
    setDoorway(ObjectRef(&object()), true);
    playSound(Door, OpenSound, 1.0f);
    playClip(Door, DoorOpen);
}

}  // namespace nr
