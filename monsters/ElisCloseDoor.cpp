/*
 * Runs a door through three motions that share dclosed and the collider on DoorO. A tap reaches
 * Open or Close through opendoor, while Elis is a separate operation that ends shut and leaves the
 * collider's return to StopP. Each motion switches the collider off first and changes dclosed only
 * after its clip's length, so the flag is up to date when taps are taken again.
 */
#include "monsters/ElisCloseDoor.h"

#include "engine/physics/Physics.h"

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

// The hunters' way through it is on the door's frame (this object) or its leaf: open once it
// stands open, shut from the moment it starts to close or slam.
Sequence ElisCloseDoor::Open() {
    switchComponents<Collider>(DoorO, false);
    playSound(Door, openSound, 1.0f);
    // Elis2 is shown at the end of a slam, so the next opening takes it away.
    hide(Elis2);
    playClip(Door, DoorOpen);
    co_await wait(clipLength(DoorOpen));
    dclosed = false;
    setDoorway(ObjectRef(&object()), true);
    switchComponents<Collider>(DoorO, true);
}

Sequence ElisCloseDoor::Close() {
    switchComponents<Collider>(DoorO, false);
    setDoorway(ObjectRef(&object()), false);
    playSound(Door, closeSound, 1.0f);
    playClip(Door, DoorClose);
    co_await wait(clipLength(DoorClose));
    dclosed = true;
    switchComponents<Collider>(DoorO, true);
}

Sequence ElisCloseDoor::Elis() {
    switchComponents<Collider>(DoorO, false);
    setDoorway(ObjectRef(&object()), false);
    playSound(Door, closeSoundElis, 1.0f);
    playClip(Door, DoorCloseElis);
    co_await wait(clipLength(DoorCloseElis));
    hide(Elis1);
    show(Elis2);
    dclosed = true;
    // The collider is still off here: after a slam clip of 2 s, taps return 22 s from the slam's
    // start.
    start("StopP", StopP());
}

Sequence ElisCloseDoor::StopP() {
    co_await wait(20);
    switchComponents<Collider>(DoorO, true);
}

}  // namespace nr
