#include "level/DoorExitCloseL10.h"

namespace nr {

NR_REGISTER(DoorExitCloseL10, "LevelBehaviour",
    NR_REQUIRED(SMS), NR_REQUIRED(DoorO),
    NR_OP(picap))

Sequence DoorExitCloseL10::picap() {
    show(LV(SMS));
    colliderOn(LV(DoorO), false);
    co_await wait(4);
    colliderOn(LV(DoorO), true);
    hide(LV(SMS));
}

}  // namespace nr
