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
    FadeInOut::darken(0.5f);
    co_await wait(0.5f);
    playClip(LV(StartCamera), LV(CAMRUN));
    hide(LV(BLACK));
    FadeInOut::clear(0.5f);
    co_await wait(2);
    FadeInOut::darken(0.5f);
    co_await wait(0.5f);
    FadeInOut::clear(0.5f);
}

// No clearing after the last darkening: the level's own fader brings the picture back.
Sequence LevelIntroStart::StartPlay() {
    co_await wait(21);
    FadeInOut::darken(0.5f);
    co_await wait(1.5f);
    hide(LV(NGUICamera));
    show(LV(PlayerOBJ));
    show(LV(PlayerNGUI));
    show(LV(Qest1));
    hide(LV(StartCamera));
}

}  // namespace nr
