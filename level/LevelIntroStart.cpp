/*
 * Plays an opening film and hands the scene to the player, using two sequences started together
 * that never wait for each other. Anim() darkens at 3.5 s, starts the camera clip at 4 s, darkens
 * again at 6 s and is done at 6.5 s.
 */
#include "level/LevelIntroStart.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(LevelIntroStart, "LevelBehaviour",
    NR_REQUIRED(PlayerOBJ), NR_REQUIRED(PlayerNGUI), NR_REQUIRED(StartCamera), NR_REQUIRED(NGUICamera),
    NR_REQUIRED(CAMRUN), NR_REQUIRED(BLACK), NR_REQUIRED(Qest1),
    NR_OP(Anim), NR_OP(StartPlay))

void LevelIntroStart::onStart() {
    start("Anim", Anim());
    start("StartPlay", StartPlay());
}

Sequence LevelIntroStart::Anim() {
    co_await wait(3.5f);
    darkenScreen(0.5f);
    co_await wait(0.5f);
    playClip(StartCamera, CAMRUN);
    hide(BLACK);
    clearScreen(0.5f);
    co_await wait(2);
    darkenScreen(0.5f);
    co_await wait(0.5f);
    clearScreen(0.5f);
}

// No clearing after the last darkening: the level's own fader brings the picture back.
Sequence LevelIntroStart::StartPlay() {
    // Counted from the start of the scene, not from the end of Anim(): darkening begins at 21 s
    // and the swap follows 1.5 s later.
    co_await wait(21);
    darkenScreen(0.5f);
    co_await wait(1.5f);
    hide(NGUICamera);
    show(PlayerOBJ);
    show(PlayerNGUI);
    show(Qest1);
    hide(StartCamera);
}

}  // namespace nr
