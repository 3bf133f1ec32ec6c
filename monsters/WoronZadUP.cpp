/*
 * Chains timed sequences: each step plays its clips, waits and passes on to the next, until the
 * last destroys the route object.
 */
#include "monsters/WoronZadUP.h"

namespace nr {

NR_REGISTER(WoronZadUP, "LevelBehaviour",
    NR_REQUIRED(Woron), NR_REQUIRED(WoronRUT), NR_REQUIRED(WorAnimWzlet), NR_REQUIRED(WorAnimFliy),
    NR_REQUIRED(RUTAnim), NR_REQUIRED(Sound), NR_REQUIRED(SaundOpen),
    NR_OP(idle), NR_OP(idle2), NR_OP(die))

void WoronZadUP::onStart() { start("idle", idle()); }

Sequence WoronZadUP::idle() {
    playClip(Woron, WorAnimWzlet);
    co_await wait(clipLength(WorAnimWzlet));
    playSound(Sound, SaundOpen, 0.8f);
    start("idle2", idle2());
}

Sequence WoronZadUP::idle2() {
    playClip(Woron, WorAnimFliy);
    playClip(WoronRUT, RUTAnim);
    // Timed by the route clip, not the flight clip, so the route object is destroyed only after
    // its own animation has had its full length.
    co_await wait(clipLength(RUTAnim));
    die();
}

void WoronZadUP::die() { destroyObject(WoronRUT); }

}  // namespace nr
