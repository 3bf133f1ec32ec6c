/*
 * Three small timers, each started from onStart() and using delays set as fields. They share no
 * state, and each sequence acts once after its wait.
 */
#include "level/Sparks.h"

#include "engine/render/RenderComponents.h"

namespace nr {

NR_REGISTER(Sparks03, "LevelBehaviour", NR_FIELD(Vrema), NR_OP(pickup))
NR_REGISTER(Sparks04, "LevelBehaviour", NR_FIELD(Vrema), NR_REQUIRED(OBJ), NR_OP(pickup))
NR_REGISTER(Sparks05, "LevelBehaviour",
    NR_FIELD(Vrema), NR_FIELD(Vrema1), NR_REQUIRED(OBJTrue), NR_REQUIRED(OBJFalse),
    NR_OP(pickup), NR_OP(pickup1))

void Sparks03::onStart() { start("pickup", pickup()); }

Sequence Sparks03::pickup() {
    co_await wait(Vrema);
    // The live sparks run their course; only new ones stop.
    if (auto* ps = object().get<ParticleSystem>()) ps->emission = false;
}

void Sparks04::onStart() { start("pickup", pickup()); }

Sequence Sparks04::pickup() {
    co_await wait(Vrema);
    show(OBJ);
}

// Two sequences, so that neither delay holds up the other: with Vrema 2 and Vrema1 5, OBJFalse
// goes at 2 s and OBJTrue comes at 5 s.
void Sparks05::onStart() {
    start("pickup", pickup());
    start("pickup1", pickup1());
}

Sequence Sparks05::pickup() {
    co_await wait(Vrema1);
    show(OBJTrue);
}

Sequence Sparks05::pickup1() {
    co_await wait(Vrema);
    hide(OBJFalse);
}

}  // namespace nr
