/*
 * Runs the film as three chained sequences, each starting the next as its last step. The screen is
 * darkening at both changes between the player's camera and the film's.
 */
#include "level/Camera1.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(Camera1, "LevelBehaviour",
    NR_REQUIRED(TextNGUI), NR_REQUIRED(CameraAnim), NR_REQUIRED(PlayerCamera1), NR_REQUIRED(Friz),
    NR_REQUIRED(AntiFriz),
    NR_OP(Anim1), NR_OP(Anim2))
NR_REGISTER(Camera1L3, "Camera1")

void Camera1::onStart() { start("Film", Film()); }

Sequence Camera1::Film() {
    show(Friz);
    // The fade runs through two waits of 0.5 s, here and in Anim1(), so it adds about 0.7 before
    // clearing begins.
    darkenScreen(0.7f);
    co_await wait(0.5f);
    switchComponent(PlayerCamera1, false);
    start("Anim1", Anim1());
}

Sequence Camera1::Anim1() {
    co_await wait(0.5f);
    clearScreen(0.5f);
    show(CameraAnim);
    show(TextNGUI);
    // hold() is virtual, so Camera1L3 changes the length of this pause alone.
    co_await wait(hold());
    darkenScreen(0.5f);
    start("Anim2", Anim2());
}

Sequence Camera1::Anim2() {
    co_await wait(1);
    hide(CameraAnim);
    switchComponent(PlayerCamera1, true);
    show(AntiFriz);
    clearScreen(0.5f);
    co_await wait(1);
    destroySelf();
}

}  // namespace nr
