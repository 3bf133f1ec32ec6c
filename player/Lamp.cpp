/*
 * Starts one endless sequence that lights the lamp at a random brightness, waits, darkens it and
 * waits again, recording each state for the registered properties.
 */
#include "player/Lamp.h"

#include "engine/core/Random.h"

namespace nr {

NR_REGISTER(Lamp, "GameBehaviour",
    NR_FIELD(minFlickerSpeed), NR_FIELD(maxFlickerSpeed), NR_FIELD(minLightIntensity), NR_FIELD(maxLightIntensity),
    NR_PROP("lit", lit), NR_PROP("level", level), NR_PROP("flickers", flickers), NR_OP(flicker))

void Lamp::onStart() { start("flicker", flicker()); }

Sequence Lamp::flicker() {
    light_ = Ref<Light>(object().get<Light>());
    for (;;) {
        level_ = random().range(minLightIntensity, maxLightIntensity);
        lit_ = true;
        ++flickers_;
        // Looked up again after the waits, since the light may have gone; the recorded state
        // advances regardless.
        if (Light* l = light_.get()) {
            l->setEnabled(true);
            l->intensity = level_;
        }
        co_await wait(random().range(minFlickerSpeed, maxFlickerSpeed));
        lit_ = false;
        if (Light* l = light_.get()) l->setEnabled(false);
        co_await wait(random().range(minFlickerSpeed, maxFlickerSpeed));
    }
}

}  // namespace nr
