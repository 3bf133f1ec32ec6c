#include "level/StartCameraIntro.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(StartCameraIntro, "LevelBehaviour",
    NR_REQUIRED(CamIntro), NR_REQUIRED(Max), NR_REQUIRED(Freez), NR_REQUIRED(UnFreez),
    NR_REQUIRED(PlayerCamera1), NR_REQUIRED(PlayerCamera2), NR_REQUIRED(Pause),
    NR_OP(Up), NR_OP(UP2))

void StartCameraIntro::onStart() { start("Up", Up()); }

Sequence StartCameraIntro::Up() {
    show(LV(Freez));
    FadeInOut::darken(0.7f);
    co_await wait(0.5f);
    cameraOn(LV(PlayerCamera1), false);
    cameraOn(LV(PlayerCamera2), false);
    show(LV(CamIntro));
    hide(LV(Pause));
    show(LV(Max));
    co_await wait(0.5f);
    FadeInOut::clear(0.5f);
    co_await wait(12);
    FadeInOut::darken(0.5f);
    start("UP2", UP2());
}

Sequence StartCameraIntro::UP2() {
    co_await wait(1);
    hide(LV(CamIntro));
    hide(LV(Max));
    show(LV(Pause));
    cameraOn(LV(PlayerCamera1), true);
    cameraOn(LV(PlayerCamera2), true);
    FadeInOut::clear(0.5f);
    show(LV(UnFreez));
}

}  // namespace nr
