/*
 * Runs a door's closing and opening effects through separate operations that keep no state between
 * them. DoorCloseS() swaps the door objects, removes the teleport and starts SMS() as a sequence,
 * so the call itself does not wait for the message.
 */
#include "level/DoorOpenClose.h"

namespace nr {

NR_REGISTER(DoorOpenClose, "LevelBehaviour",
    NR_REQUIRED(Sound), NR_REQUIRED(SaundOpen), NR_REQUIRED(SaundClose), NR_REQUIRED(SaundClose2),
    NR_REQUIRED(DoorClose), NR_REQUIRED(DoorCloseD), NR_REQUIRED(LevelWin), NR_REQUIRED(Soobshenie),
    NR_REQUIRED(BlocnotRUS), NR_REQUIRED(BlocnotENG), NR_REQUIRED(TeleporLevel),
    NR_OP(DoorCloseS), NR_OP(SMS), NR_OP(DoorOpen), NR_OP(DoorCloseS2))

void DoorOpenClose::DoorCloseS() {
    playSound(Sound, SaundClose, 0.8f);
    hide(DoorClose);
    show(DoorCloseD);
    destroyObject(TeleporLevel);
    start("SMS", SMS());
}

Sequence DoorOpenClose::SMS() {
    // Registered as an operation too, so the message can also be run without closing the door.
    co_await wait(4);
    show(Soobshenie);
    show(BlocnotRUS);
    show(BlocnotENG);
}

void DoorOpenClose::DoorOpen() {
    playSound(Sound, SaundOpen, 1.0f);
    show(LevelWin);
}

void DoorOpenClose::DoorCloseS2() { playSound(Sound, SaundClose2, 0.8f); }

}  // namespace nr
