/*
 * Plays a film as a chain of sequences: onStart() starts Film(), which starts Load(), which starts
 * Load1(), which loads the menu. The waits add up along the chain: L1 shows at 35 s, both cards go
 * at 49 s, and Steklo shows at 49.25 s.
 */
#include "level/Prolog.h"

#include "engine/Engine.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(Prolog, "LevelBehaviour",
    NR_REQUIRED(L1), NR_REQUIRED(L2), NR_REQUIRED(Mon), NR_REQUIRED(Steklo),
    NR_OP(Load), NR_OP(Load1))

void Prolog::onStart() { start("Film", Film()); }

Sequence Prolog::Film() {
    co_await wait(35);
    show(L1);
    co_await wait(14);
    hide(L1);
    hide(L2);
    start("Load", Load());
}

Sequence Prolog::Load() {
    show(Mon);
    co_await wait(0.25f);
    show(Steklo);
    start("Load1", Load1());
}

Sequence Prolog::Load1() {
    darkenScreen(0.3f);
    // Leaves 3 s for the darkening before the scene changes.
    co_await wait(3);
    co_await loadSceneAsync("MainMenu");
}

}  // namespace nr
