/*
 * Switches the room's objects in two steps, both registered as operations. picap1() is a sequence
 * because its text comes late, while picap2() finishes at once and hides the DoorExitPicap that
 * picap1() showed.
 */
#include "level/CameraQest.h"

namespace nr {

NR_REGISTER(CameraQest, "LevelBehaviour",
    NR_REQUIRED(Sound), NR_REQUIRED(SaundClose), NR_REQUIRED(SaundDoor), NR_REQUIRED(CameraOBJ),
    NR_REQUIRED(CameraPicap), NR_REQUIRED(DoorExitPicap), NR_REQUIRED(CameraONOFF), NR_REQUIRED(InsTXT),
    NR_REQUIRED(NextLevel), NR_REQUIRED(BlocSwicher),
    NR_OP(picap1), NR_OP(picap2))

Sequence CameraQest::picap1() {
    playSound(Sound, SaundClose, 1.0f);
    hide(CameraPicap);
    hide(CameraOBJ);
    show(DoorExitPicap);
    show(CameraONOFF);
    hide(BlocSwicher);
    // Only the text waits; everything above changes together.
    co_await wait(2);
    show(InsTXT);
}

void CameraQest::picap2() {
    show(NextLevel);
    hide(DoorExitPicap);
    playSound(Sound, SaundDoor, 1.0f);
}

}  // namespace nr
