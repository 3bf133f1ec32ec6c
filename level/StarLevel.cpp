/*
 * Plays an opening film, swaps it for the player behind a darkened screen, then calls
 * afterIntro(). That hook does nothing in StarLevel; StartLevel6 overrides it to start Lite(), so
 * Up shows at about 25 s.
 */
#include "level/StarLevel.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(StarLevel, "LevelBehaviour",
    NR_REQUIRED(CamIntro), NR_REQUIRED(Player), NR_REQUIRED(NGUI), NR_REQUIRED(Max),
    NR_OP(intro))
NR_REGISTER(StartLevel6, "StarLevel",
    NR_REQUIRED(Up),
    NR_OP(Lite))

void StarLevel::onStart() { start("intro", intro()); }

Sequence StarLevel::intro() {
    co_await wait(18);
    darkenScreen(0.5f);
    // Gives the 0.5 s darkening time to finish before the swap.
    co_await wait(1);
    hide(Max);
    hide(CamIntro);
    show(Player);
    show(NGUI);
    co_await wait(1);
    clearScreen(0.5f);
    afterIntro();
}

void StartLevel6::afterIntro() { start("Lite", Lite()); }

Sequence StartLevel6::Lite() {
    co_await wait(5);
    show(Up);
}

}  // namespace nr
