/*
 * Times a scare around a black-out: Trup appears at 1.5 s, after darkening begins at 1 s and
 * before clearing begins at 2 s.
 */
#include "level/Komnata1.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(Komnata1, "LevelBehaviour", NR_REQUIRED(Trup), NR_REQUIRED(Traska), NR_OP(horror1))

void Komnata1::onStart() { start("horror1", horror1()); }

Sequence Komnata1::horror1() {
    show(Traska);
    co_await wait(1);
    darkenScreen(0.9f);
    co_await wait(0.5f);
    show(Trup);
    co_await wait(0.5f);
    clearScreen(0.5f);
}

}  // namespace nr
