#include "monsters/WoronOff.h"

namespace nr {

NR_REGISTER(WoronOff, "LevelBehaviour",
    NR_REQUIRED(Woron), NR_REQUIRED(WoronRUT), NR_REQUIRED(Woron2), NR_REQUIRED(WoronRUT2),
    NR_REQUIRED(WorAnimWzlet), NR_REQUIRED(WorAnimFliy), NR_REQUIRED(RUTAnim), NR_REQUIRED(RUTAnim2),
    NR_OP(idle), NR_OP(idle2), NR_OP(die))

void WoronOff::onStart() { start("idle", idle()); }

Sequence WoronOff::idle() {
    playClip(LV(Woron), LV(WorAnimWzlet));
    playClip(LV(Woron2), LV(WorAnimWzlet));
    co_await wait(clipLength(LV(WorAnimWzlet)));
    start("idle2", idle2());
}

Sequence WoronOff::idle2() {
    playClip(LV(Woron), LV(WorAnimFliy));
    playClip(LV(Woron2), LV(WorAnimFliy));
    playClip(LV(WoronRUT), LV(RUTAnim));
    playClip(LV(WoronRUT2), LV(RUTAnim2));
    co_await wait(clipLength(LV(RUTAnim)));
    die();
}

void WoronOff::die() {
    destroyObject(LV(WoronRUT));
    destroyObject(LV(WoronRUT2));
    destroySelf();
}

}  // namespace nr
