#include "level/AnimatorL3.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(AnimatorL3, "LevelBehaviour",
    NR_REQUIRED(CAM1), NR_REQUIRED(CAM2), NR_REQUIRED(CameraAnim), NR_REQUIRED(Kukla), NR_REQUIRED(Kukla2),
    NR_REQUIRED(SaundLevel), NR_REQUIRED(AntiFriz), NR_REQUIRED(Pause), NR_REQUIRED(Kukla3),
    NR_OP(starthorror), NR_OP(horror1), NR_OP(horror2))

void AnimatorL3::onStart() {
    show(LV(SaundLevel));
    starthorror();
}

void AnimatorL3::starthorror() {
    hide(LV(Pause));
    cameraOn(LV(CAM1), false);
    cameraOn(LV(CAM2), false);
    show(LV(CameraAnim));
    componentOn(LV(Kukla), "Animator", true);
    componentOn(LV(Kukla), "KuklaSound", true);
    start("horror1", horror1());
}

Sequence AnimatorL3::horror1() {
    co_await wait(9.55f);
    hide(LV(Kukla));
    show(LV(Kukla2));
    co_await wait(1.3f);
    FadeInOut::darken(0.5f);
    show(LV(AntiFriz));
    co_await wait(1);
    horror2();
}

void AnimatorL3::horror2() {
    hide(LV(CameraAnim));
    cameraOn(LV(CAM1), true);
    cameraOn(LV(CAM2), true);
    show(LV(Pause));
    FadeInOut::clear(0.5f);
    show(LV(Kukla3));
}

}  // namespace nr
