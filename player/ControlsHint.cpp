#include "player/ControlsHint.h"

#include "engine/core/Engine.h"

namespace nr {

NR_REGISTER(ControlsHint, "Behaviour", NR_REQUIRED(touch), NR_REQUIRED(keys))

void ControlsHint::apply() {
    touchShown_ = input().touchScreen;
    if (touch) touch->setActive(touchShown_);
    if (keys) keys->setActive(!touchShown_);
}

void ControlsHint::update() {
    if (input().touchScreen != touchShown_) apply();
}

}  // namespace nr
