/*
 * Finds its light at start and flips its enabled state when F goes down.
 */
#include "player/flashLight.h"

#include "engine/input/Input.h"

namespace nr {

NR_REGISTER(flashLight, "GameBehaviour")

void flashLight::onStart() { fL = Ref<Light>(object().get<Light>()); }

void flashLight::update() {
    if (input().keyDown('f') && fL) fL->setEnabled(!fL->enabled());
}

}  // namespace nr
