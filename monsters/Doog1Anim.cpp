/*
 * Runs two independent chains of sequences side by side, anim1 into anim2 and anim1a into anim3.
 * In each, a route object and a dog start their clips together.
 */
#include "monsters/Doog1Anim.h"

namespace nr {

NR_REGISTER(Doog1Anim, "LevelBehaviour",
    NR_REQUIRED(DOG1), NR_REQUIRED(DOG2), NR_REQUIRED(DOGWalk), NR_REQUIRED(DOGSit), NR_REQUIRED(DOGSit2),
    NR_REQUIRED(DOGRUT1), NR_REQUIRED(DOGRUT2), NR_REQUIRED(DOGRUTA), NR_REQUIRED(DOGRUTA2),
    NR_OP(anim1), NR_OP(anim1a), NR_OP(anim2), NR_OP(anim3))

void Doog1Anim::onStart() {
    start("anim1", anim1());
    start("anim1a", anim1a());
}

Sequence Doog1Anim::anim1() {
    co_await wait(5);
    start("anim2", anim2());
}

Sequence Doog1Anim::anim2() {
    playClip(DOGRUT1, DOGRUTA);
    playClip(DOG1, DOGWalk);
    // The wait is as long as the route's clip, not the walking one, so the dog sits down when its
    // route ends.
    co_await wait(clipLength(DOGRUTA));
    playClip(DOG1, DOGSit);
}

Sequence Doog1Anim::anim1a() {
    co_await wait(6);
    start("anim3", anim3());
}

Sequence Doog1Anim::anim3() {
    playClip(DOGRUT2, DOGRUTA2);
    playClip(DOG2, DOGWalk);
    co_await wait(clipLength(DOGRUTA2));
    playClip(DOG2, DOGSit2);
}

}  // namespace nr
