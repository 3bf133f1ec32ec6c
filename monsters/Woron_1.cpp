/*
 * Runs two independent rings of sequences. Each step plays a clip or pauses, then starts the next
 * step by name, and a plain method closes each ring by starting its first step again.
 */
#include "monsters/Woron_1.h"

namespace nr {

NR_REGISTER(Woron_1, "LevelBehaviour",
    NR_REQUIRED(Woron), NR_REQUIRED(Woron2), NR_REQUIRED(WorAnimIdle), NR_REQUIRED(WorAnimIdle2),
    NR_OP(idle), NR_OP(idle2), NR_OP(idle3), NR_OP(wor), NR_OP(wor2), NR_OP(wor3), NR_OP(wor4))

void Woron_1::onStart() {
    // Endless loops over clips that are not there would report the gap every frame: say it once.
    if (!need(WorAnimIdle) || !need(WorAnimIdle2)) return;
    // Both rings start together, but the second takes the two clips in the opposite order.
    start("idle", idle());
    start("wor", wor());
}

Sequence Woron_1::idle() {
    playClip(Woron, WorAnimIdle);
    co_await wait(clipLength(WorAnimIdle));
    start("idle2", idle2());
}

Sequence Woron_1::idle2() {
    playClip(Woron, WorAnimIdle2);
    co_await wait(clipLength(WorAnimIdle2));
    idle3();
}

void Woron_1::idle3() { start("idle", idle()); }

Sequence Woron_1::wor() {
    playClip(Woron2, WorAnimIdle2);
    co_await wait(clipLength(WorAnimIdle2));
    start("wor2", wor2());
}

Sequence Woron_1::wor2() {
    playClip(Woron2, WorAnimIdle);
    co_await wait(clipLength(WorAnimIdle));
    start("wor3", wor3());
}

Sequence Woron_1::wor3() {
    // This pause is why the rings drift apart: with clips of 1 s and 2 s the first repeats every 3
    // s, this one every 5.18 s.
    co_await wait(2.18f);
    wor4();
}

void Woron_1::wor4() { start("wor", wor()); }

}  // namespace nr
