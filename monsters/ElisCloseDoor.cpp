#include "monsters/ElisCloseDoor.h"

namespace nr {

NR_REGISTER(ElisCloseDoor, "LevelBehaviour",
    NR_REQUIRED(Door), NR_REQUIRED(DoorO), NR_REQUIRED(DoorOpen), NR_REQUIRED(DoorClose), NR_REQUIRED(DoorCloseElis),
    NR_FIELD(dclosed), NR_REQUIRED(openSound), NR_REQUIRED(closeSound), NR_REQUIRED(closeSoundElis),
    NR_REQUIRED(Elis1), NR_REQUIRED(Elis2),
    NR_OP(opendoor), NR_OP(Open), NR_OP(Close), NR_OP(Elis), NR_OP(StopP))

void ElisCloseDoor::opendoor() {
    if (dclosed) start("Open", Open());
    else start("Close", Close());
}

Sequence ElisCloseDoor::Open() {
    colliderOn(LV(DoorO), false);
    playSound(LV(Door), LV(openSound), 1.0f);
    hide(LV(Elis2));
    playClip(LV(Door), LV(DoorOpen));
    co_await wait(clipLength(LV(DoorOpen)));
    dclosed = false;
    colliderOn(LV(DoorO), true);
}

Sequence ElisCloseDoor::Close() {
    colliderOn(LV(DoorO), false);
    playSound(LV(Door), LV(closeSound), 1.0f);
    playClip(LV(Door), LV(DoorClose));
    co_await wait(clipLength(LV(DoorClose)));
    dclosed = true;
    colliderOn(LV(DoorO), true);
}

Sequence ElisCloseDoor::Elis() {
    colliderOn(LV(DoorO), false);
    playSound(LV(Door), LV(closeSoundElis), 1.0f);
    playClip(LV(Door), LV(DoorCloseElis));
    co_await wait(clipLength(LV(DoorCloseElis)));
    hide(LV(Elis1));
    show(LV(Elis2));
    dclosed = true;
    start("StopP", StopP());
}

Sequence ElisCloseDoor::StopP() {
    co_await wait(20);
    colliderOn(LV(DoorO), true);
}

}  // namespace nr
