/*
 * Plays a film between two black-outs. Up() freezes the player, swaps the cameras for the film and
 * starts UP2(), which undoes each change. Anything Up() switches off has to be restored in UP2().
 */
#include "level/StartCameraIntro.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(StartCameraIntro, "LevelBehaviour",
    NR_REQUIRED(CamIntro), NR_REQUIRED(Max), NR_REQUIRED(Freez), NR_REQUIRED(UnFreez),
    NR_REQUIRED(PlayerCamera1), NR_REQUIRED(PlayerCamera2), NR_REQUIRED(Pause),
    NR_OP(Up), NR_OP(UP2))

void StartCameraIntro::onStart() { start("Up", Up()); }

Sequence StartCameraIntro::Up() {
    show(Freez);
    darkenScreen(0.7f);
    // The cameras change at 0.5 s, and the screen starts to clear at 1 s.
    co_await wait(0.5f);
    switchComponent(PlayerCamera1, false);
    switchComponent(PlayerCamera2, false);
    show(CamIntro);
    hide(Pause);
    show(Max);
    co_await wait(0.5f);
    clearScreen(0.5f);
    co_await wait(12);
    darkenScreen(0.5f);
    start("UP2", UP2());
}

Sequence StartCameraIntro::UP2() {
    // The second darkening starts at 13 s, so the swap back falls at 14 s.
    co_await wait(1);
    hide(CamIntro);
    hide(Max);
    show(Pause);
    switchComponent(PlayerCamera1, true);
    switchComponent(PlayerCamera2, true);
    clearScreen(0.5f);
    show(UnFreez);
}

}  // namespace nr
