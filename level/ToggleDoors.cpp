/*
 * Opens and closes doors by clip, with the flag dclosed choosing the direction. opendoor() starts
 * Open() or Close(); each starts its sound and clip, waits for the clip's length, then changes the
 * flag. The subclasses differ through rules(), which says when the colliders of DoorO are touched.
 * DoorOpenM_1 adds its own pair of motions, followed by a pause.
 */
#include "level/ToggleDoors.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(ToggleDoor, "LevelBehaviour",
    NR_REQUIRED(Door), NR_REQUIRED(DoorO), NR_REQUIRED(DoorOpen), NR_REQUIRED(DoorClose),
    NR_PROP("dclosed", isClosed), NR_REQUIRED(openSound), NR_REQUIRED(closeSound),
    NR_OP(opendoor), NR_OP(Open), NR_OP(Close))
NR_REGISTER(DoorOpen_1, "ToggleDoor")
NR_REGISTER(DoorOpLevel, "ToggleDoor")
NR_REGISTER(DoorOpenM_1, "ToggleDoor",
    NR_REQUIRED(DoorOpenM), NR_REQUIRED(openSoundM),
    NR_OP(OpenM), NR_OP(CloseM), NR_OP(Pause))

//                                         back after open   close touches collider
static constexpr ToggleDoorRules kDoorOpen_1{true, true};
// Open() still turns the colliders off under these rules, and neither Open() nor Close() turns
// them on again.
static constexpr ToggleDoorRules kDoorOpLevel{false, false};
// These rules govern the inherited Open() and Close(); OpenM() and CloseM() do not read them.
static constexpr ToggleDoorRules kDoorOpenM_1{false, false};

const ToggleDoorRules& DoorOpen_1::rules() const { return kDoorOpen_1; }
const ToggleDoorRules& DoorOpLevel::rules() const { return kDoorOpLevel; }
const ToggleDoorRules& DoorOpenM_1::rules() const { return kDoorOpenM_1; }

// Looks only at the flag, not at a motion in progress: two taps that get through before the
// first motion ends start that motion twice (the collider is what normally stops the second).
void ToggleDoor::opendoor() {
    if (dclosed) start("Open", Open());
    else start("Close", Close());
}

Sequence ToggleDoor::Open() {
    switchComponents<Collider>(DoorO, false);
    playSound(Door, openSound, 1.0f);
    playClip(Door, DoorOpen);
    co_await wait(clipLength(DoorOpen));
    // Changed after the clip, so during the motion the door still counts as closed.
    dclosed = false;
    setDoorway(Door, true);
    if (rules().colliderBackAfterOpen) switchComponents<Collider>(DoorO, true);
}

Sequence ToggleDoor::Close() {
    if (rules().closeTouchesCollider) switchComponents<Collider>(DoorO, false);
    // The doorway is switched off before the closing clip but on only after the opening one, so it
    // is on just while the door stands fully open.
    setDoorway(Door, false);
    playSound(Door, closeSound, 1.0f);
    playClip(Door, DoorClose);
    co_await wait(clipLength(DoorClose));
    dclosed = true;
    if (rules().closeTouchesCollider) switchComponents<Collider>(DoorO, true);
}

Sequence DoorOpenM_1::OpenM() {
    // The colliders stay off while the door is open; Pause() turns them on after CloseM().
    switchComponents<Collider>(DoorO, false);
    playSound(Door, openSoundM, 1.0f);
    playClip(Door, DoorOpenM);
    co_await wait(clipLength(DoorOpenM));
    dclosed = false;
    setDoorway(Door, true);
}

Sequence DoorOpenM_1::CloseM() {
    switchComponents<Collider>(DoorO, false);
    setDoorway(Door, false);
    playSound(Door, closeSound, 1.0f);
    playClip(Door, DoorClose);
    co_await wait(clipLength(DoorClose));
    dclosed = true;
    // A separate sequence, so CloseM() ends with the clip while the colliders wait 20 s more; a 2
    // s clip means 22 s from the start of closing.
    start("Pause", Pause());
}

Sequence DoorOpenM_1::Pause() {
    co_await wait(20);
    switchComponents<Collider>(DoorO, true);
}

}  // namespace nr
