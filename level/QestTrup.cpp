/*
 * Picap() makes all its changes in one call and leaves the single delayed step to ZP1(), which
 * shows Zametka 2 s later.
 */
#include "level/QestTrup.h"

namespace nr {

NR_REGISTER(QestTrup, "LevelBehaviour",
    NR_REQUIRED(PicapSwich), NR_REQUIRED(Key), NR_REQUIRED(DoorClosr), NR_REQUIRED(DoorClosr2), NR_REQUIRED(Zametka),
    NR_REQUIRED(ZapisRU), NR_REQUIRED(ZapisENG), NR_REQUIRED(RasRU), NR_REQUIRED(RasENG), NR_REQUIRED(TrigerOBJ),
    NR_REQUIRED(touchSound), NR_REQUIRED(Sound),
    NR_OP(Picap), NR_OP(ZP1))

void QestTrup::Picap() {
    playSound(Sound, touchSound, 1.0f);
    // Destroyed, where the doors below are merely hidden, so this object cannot be shown again.
    destroyObject(PicapSwich);
    show(Key);
    hide(DoorClosr);
    hide(DoorClosr2);
    show(ZapisRU);
    show(ZapisENG);
    show(RasRU);
    show(RasENG);
    show(TrigerOBJ);
    start("ZP1", ZP1());
}

Sequence QestTrup::ZP1() {
    co_await wait(2);
    show(Zametka);
}

}  // namespace nr
