#include "level/DoorOpenClose.h"

namespace nr {

NR_REGISTER(DoorOpenClose, "LevelBehaviour",
    NR_REQUIRED(Sound), NR_REQUIRED(SaundOpen), NR_REQUIRED(SaundClose), NR_REQUIRED(SaundClose2),
    NR_REQUIRED(DoorClose), NR_REQUIRED(DoorCloseD), NR_REQUIRED(LevelWin), NR_REQUIRED(Soobshenie),
    NR_REQUIRED(BlocnotRUS), NR_REQUIRED(BlocnotENG), NR_REQUIRED(TeleporLevel),
    NR_OP(DoorCloseS), NR_OP(SMS), NR_OP(DoorOpen), NR_OP(DoorCloseS2))

void DoorOpenClose::DoorCloseS() {
    playSound(LV(Sound), LV(SaundClose), 0.8f);
    hide(LV(DoorClose));
    show(LV(DoorCloseD));
    destroyObject(LV(TeleporLevel));
    start("SMS", SMS());
}

Sequence DoorOpenClose::SMS() {
    co_await wait(4);
    show(LV(Soobshenie));
    show(LV(BlocnotRUS));
    show(LV(BlocnotENG));
}

void DoorOpenClose::DoorOpen() {
    playSound(LV(Sound), LV(SaundOpen), 1.0f);
    show(LV(LevelWin));
}

void DoorOpenClose::DoorCloseS2() { playSound(LV(Sound), LV(SaundClose2), 0.8f); }

}  // namespace nr
