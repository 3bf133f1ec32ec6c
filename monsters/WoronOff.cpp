/*
 * Chains two sequences: idle() plays the take-off on both birds, waits out the clip and starts
 * idle2(), which plays the flight and route clips, waits again and calls die().
 */
#include "monsters/WoronOff.h"

namespace nr {

NR_REGISTER(WoronOff, "LevelBehaviour",
    NR_REQUIRED(Woron), NR_REQUIRED(WoronRUT), NR_REQUIRED(Woron2), NR_REQUIRED(WoronRUT2),
    NR_REQUIRED(WorAnimWzlet), NR_REQUIRED(WorAnimFliy), NR_REQUIRED(RUTAnim), NR_REQUIRED(RUTAnim2),
    NR_OP(idle), NR_OP(idle2), NR_OP(die))

void WoronOff::onStart() { start("idle", idle()); }

Sequence WoronOff::idle() {
    playClip(Woron, WorAnimWzlet);
    playClip(Woron2, WorAnimWzlet);
    co_await wait(clipLength(WorAnimWzlet));
    start("idle2", idle2());
}

Sequence WoronOff::idle2() {
    playClip(Woron, WorAnimFliy);
    playClip(Woron2, WorAnimFliy);
    playClip(WoronRUT, RUTAnim);
    playClip(WoronRUT2, RUTAnim2);
    // The length of RUTAnim alone decides when both routes are removed.
    co_await wait(clipLength(RUTAnim));
    die();
}

void WoronOff::die() {
    destroyObject(WoronRUT);
    destroyObject(WoronRUT2);
    destroySelf();
}

}  // namespace nr
