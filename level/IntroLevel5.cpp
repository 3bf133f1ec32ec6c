/*
 * Sets up a short film at the start and hands over to NextLevel. Up() switches the cameras and
 * shows the actors at once, then starts Horror(), which shows NextLevel 4 s later, half a second
 * after the darkening begins.
 */
#include "level/IntroLevel5.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(IntroLevel5, "LevelBehaviour",
    NR_REQUIRED(Camera1), NR_REQUIRED(Camera2), NR_REQUIRED(CameraON), NR_REQUIRED(Elis), NR_REQUIRED(Friz),
    NR_REQUIRED(NextLevel),
    NR_OP(Up), NR_OP(Horror))

void IntroLevel5::onStart() { Up(); }

void IntroLevel5::Up() {
    show(Friz);
    switchComponent(Camera1, false);
    switchComponent(Camera2, false);
    show(CameraON);
    show(Elis);
    start("Horror", Horror());
}

Sequence IntroLevel5::Horror() {
    co_await wait(3.5f);
    darkenScreen(0.5f);
    co_await wait(0.5f);
    show(NextLevel);
}

}  // namespace nr
