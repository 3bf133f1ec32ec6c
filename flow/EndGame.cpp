/*
 * Cuts between cameras in one sequence: the controls are hidden and both player cameras disabled
 * before the closing camera is shown.
 */
#include "flow/EndGame.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(EndGame, "GameBehaviour", NR_REQUIRED(Freez), NR_REQUIRED(Run), NR_REQUIRED(Pause), NR_REQUIRED(Camera1),
            NR_REQUIRED(Camera2), NR_REQUIRED(CameraIntro), NR_OP(Picap))

Sequence EndGame::Picap() {
    setShown(Pause, false);
    setShown(Run, false);
    setShown(Freez, false);
    darkenScreen(0.5f);
    switchComponent(Camera1, false);
    switchComponent(Camera2, false);
    setShown(CameraIntro, true);
    // At speed 0.5 a clear screen gets about half dark before the fade turns back.
    co_await wait(1);
    clearScreen(0.5f);
}

}  // namespace nr
