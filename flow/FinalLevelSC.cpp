/*
 * Plays a timed cutscene in three steps: Begin shows the freeze object, cam swaps the player's
 * view for the cutscene camera, and staranim plays the sound, waits and swaps back. Whatever cam
 * switches, staranim switches back, so the two lists must stay matched.
 */
#include "flow/FinalLevelSC.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(FinalLevelSC, "GameBehaviour", NR_REQUIRED(PlayerCamera1), NR_REQUIRED(PlayerCamera2), NR_REQUIRED(Pause),
            NR_REQUIRED(CameraNG), NR_REQUIRED(ElisStolb), NR_REQUIRED(AIPachka), NR_REQUIRED(CameraKlip),
            NR_REQUIRED(touchSound), NR_REQUIRED(Sound), NR_REQUIRED(Friz), NR_REQUIRED(AntiFriz), NR_REQUIRED(AI),
            NR_OP(Begin), NR_OP(cam), NR_OP(staranim))

void FinalLevelSC::onStart() { start("Begin", Begin()); }

Sequence FinalLevelSC::Begin() {
    setShown(Friz, true);
    co_await wait(0.5f);
    cam();
}

void FinalLevelSC::cam() {
    switchComponent(PlayerCamera1, false);
    switchComponent(PlayerCamera2, false);
    setShown(Pause, false);
    setShown(CameraNG, false);
    setShown(CameraKlip, true);
    start("staranim", staranim());
}

Sequence FinalLevelSC::staranim() {
    if (need(Sound) && need(touchSound)) {
        Sound->setClip(touchSound);
        Sound->play();
    }
    // Runs whether or not the sound could be played, so the cutscene keeps its length.
    co_await wait(13);
    darkenScreen(0.4f);
    co_await wait(1);
    // The view is swapped back under the fade: 0.4 for one second leaves a clear screen about 40%
    // dark.
    setShown(ElisStolb, false);
    setShown(Pause, true);
    setShown(CameraNG, true);
    switchComponent(PlayerCamera1, true);
    switchComponent(PlayerCamera2, true);
    setShown(CameraKlip, false);
    co_await wait(1);
    clearScreen(0.5f);
    // The characters and the unfreeze object come last, once the player's cameras are back and the
    // screen has been told to clear.
    setShown(AIPachka, true);
    setShown(AntiFriz, true);
    setShown(AI, true);
}

}  // namespace nr
