/*
 * Plays the scare as soon as the level behaviour starts. starthorror() takes away the player's
 * cameras and pause button, horror1() times the swap of the dolls and the darkening, and horror2()
 * gives the view back. Whatever starthorror() switches off for the player, horror2() must switch
 * on again.
 */
#include "level/AnimatorL3.h"

#include "engine/anim/Animation.h"

#include "level/KuklaSound.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(AnimatorL3, "LevelBehaviour",
    NR_REQUIRED(CAM1), NR_REQUIRED(CAM2), NR_REQUIRED(CameraAnim), NR_REQUIRED(Kukla), NR_REQUIRED(Kukla2),
    NR_REQUIRED(SaundLevel), NR_REQUIRED(AntiFriz), NR_REQUIRED(Pause), NR_REQUIRED(Kukla3),
    NR_OP(starthorror), NR_OP(horror1), NR_OP(horror2))

void AnimatorL3::onStart() {
    show(SaundLevel);
    starthorror();
}

void AnimatorL3::starthorror() {
    hide(Pause);
    switchComponent(CAM1, false);
    switchComponent(CAM2, false);
    show(CameraAnim);
    switchComponents<Animator>(Kukla, true);
    switchComponents<KuklaSound>(Kukla, true);
    start("horror1", horror1());
}

Sequence AnimatorL3::horror1() {
    co_await wait(9.55f);
    hide(Kukla);
    show(Kukla2);
    co_await wait(1.3f);
    // At 0.5 opacity per second, the one-second wait below adds about 0.5 before horror2() turns
    // the fade round.
    darkenScreen(0.5f);
    show(AntiFriz);
    co_await wait(1);
    horror2();
}

void AnimatorL3::horror2() {
    hide(CameraAnim);
    switchComponent(CAM1, true);
    switchComponent(CAM2, true);
    show(Pause);
    clearScreen(0.5f);
    show(Kukla3);
}

}  // namespace nr
