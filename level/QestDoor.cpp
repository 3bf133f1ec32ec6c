/*
 * Four independent operations drive a door by showing and hiding ready-made objects and playing
 * sounds through Player. No stage is kept, so the order of calls is up to the caller.
 */
#include "level/QestDoor.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(QestDoor, "LevelBehaviour",
    NR_REQUIRED(RubOBJ), NR_REQUIRED(Rub), NR_REQUIRED(DoorClose), NR_REQUIRED(DoorClose2), NR_REQUIRED(DoorOpen),
    NR_REQUIRED(RubOpen), NR_REQUIRED(RubOpenSound), NR_REQUIRED(DoorCloseSound), NR_REQUIRED(DoorOpenSound),
    NR_REQUIRED(Player), NR_REQUIRED(LevelWin), NR_REQUIRED(Zadaniya), NR_REQUIRED(ZapiskaRU),
    NR_REQUIRED(ZapiskaENG), NR_REQUIRED(Sparks09), NR_REQUIRED(Sparks01),
    NR_OP(Pic), NR_OP(Open), NR_OP(Close), NR_OP(Close2))

void QestDoor::Pic() {
    hide(Rub);
    show(Sparks09);
    hide(Sparks01);
    playSound(Player, RubOpenSound, 1.0f);
    playClip(RubOBJ, RubOpen);
    // Both go, since either may be the one showing: Close() swaps DoorClose for DoorClose2.
    hide(DoorClose);
    hide(DoorClose2);
}

void QestDoor::Open() {
    playSound(Player, DoorOpenSound, 0.7f);
    show(LevelWin);
    // Nothing in this class turns these colliders on again.
    switchComponents<Collider>(DoorOpen, false);
}

void QestDoor::Close() {
    playSound(Player, DoorCloseSound, 0.7f);
    hide(DoorClose);
    show(DoorClose2);
    show(Zadaniya);
    show(ZapiskaRU);
    show(ZapiskaENG);
}

// Plays the sound alone; the doors and notes stay as they are.
void QestDoor::Close2() { playSound(Player, DoorCloseSound, 0.7f); }

}  // namespace nr
