/*
 * Loops for as long as the object lives: wor(), wor2() and wor3() each wait, then hand on to the
 * next, and wor4() starts the round again.
 */
#include "monsters/WoronZad.h"

namespace nr {

NR_REGISTER(WoronZad, "LevelBehaviour",
    NR_REQUIRED(Woron), NR_REQUIRED(WorAnimIdle), NR_REQUIRED(WorAnimIdle2), NR_REQUIRED(Sound), NR_REQUIRED(SaundOpen),
    NR_OP(wor), NR_OP(wor2), NR_OP(wor3), NR_OP(wor4))

void WoronZad::onStart() {
    if (!need(WorAnimIdle) || !need(WorAnimIdle2)) return;  // the loop would report it every frame
    start("wor", wor());
}

Sequence WoronZad::wor() {
    playClip(Woron, WorAnimIdle2);
    co_await wait(clipLength(WorAnimIdle2));
    start("wor2", wor2());
}

Sequence WoronZad::wor2() {
    playClip(Woron, WorAnimIdle);
    co_await wait(clipLength(WorAnimIdle));
    start("wor3", wor3());
}

Sequence WoronZad::wor3() {
    playSound(Sound, SaundOpen, 0.6f);
    co_await wait(2.18f);
    wor4();
}

// With idle clips of 3 s and 4 s, a round lasts 3 + 4 + 2.18 = 9.18 s.
void WoronZad::wor4() { start("wor", wor()); }

}  // namespace nr
