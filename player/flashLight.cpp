#include "player/flashLight.h"

#include "engine/input/Input.h"

namespace nr {

NR_REGISTER(flashLight, "Behaviour")

void flashLight::onStart() { fL.bind(&object()); }

void flashLight::update() {
    if (input().keyDown('f') && fL.valid()) fL.setEnabled(!fL.enabled());
}

}  // namespace nr
