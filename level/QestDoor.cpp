#include "level/QestDoor.h"

namespace nr {

NR_REGISTER(QestDoor, "LevelBehaviour",
    NR_REQUIRED(RubOBJ), NR_REQUIRED(Rub), NR_REQUIRED(DoorClose), NR_REQUIRED(DoorClose2), NR_REQUIRED(DoorOpen),
    NR_REQUIRED(RubOpen), NR_REQUIRED(RubOpenSound), NR_REQUIRED(DoorCloseSound), NR_REQUIRED(DoorOpenSound),
    NR_REQUIRED(Player), NR_REQUIRED(LevelWin), NR_REQUIRED(Zadaniya), NR_REQUIRED(ZapiskaRU),
    NR_REQUIRED(ZapiskaENG), NR_REQUIRED(Sparks09), NR_REQUIRED(Sparks01),
    NR_OP(Pic), NR_OP(Open), NR_OP(Close), NR_OP(Close2))

void QestDoor::Pic() {
    hide(LV(Rub));
    show(LV(Sparks09));
    hide(LV(Sparks01));
    playSound(LV(Player), LV(RubOpenSound), 1.0f);
    playClip(LV(RubOBJ), LV(RubOpen));
    hide(LV(DoorClose));
    hide(LV(DoorClose2));
}

void QestDoor::Open() {
    playSound(LV(Player), LV(DoorOpenSound), 0.7f);
    show(LV(LevelWin));
    colliderOn(LV(DoorOpen), false);
}

void QestDoor::Close() {
    playSound(LV(Player), LV(DoorCloseSound), 0.7f);
    hide(LV(DoorClose));
    show(LV(DoorClose2));
    show(LV(Zadaniya));
    show(LV(ZapiskaRU));
    show(LV(ZapiskaENG));
}

void QestDoor::Close2() { playSound(LV(Player), LV(DoorCloseSound), 0.7f); }

}  // namespace nr
