/*
 * Shows one of two hints by the input's touch flag, set on enabling and reapplied in update only
 * when the flag changes.
 */
#include "player/ControlsHint.h"

#include "engine/Engine.h"

namespace nr {

NR_REGISTER(ControlsHint, "GameBehaviour", NR_REQUIRED(touch), NR_REQUIRED(keys))

void ControlsHint::apply() {
    touchShown_ = input().touchScreen;
    setShown(touch, touchShown_);
    setShown(keys, !touchShown_);
}

void ControlsHint::update() {
    if (input().touchScreen != touchShown_) apply();
}

}  // namespace nr
