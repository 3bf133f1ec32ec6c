/*
 * Counts time up to blinkFrequency, then swaps the light between its starting colour and the
 * distortion colour.
 */
#include "player/distortedLight.h"

#include "engine/core/Random.h"

namespace nr {

NR_REGISTER(distortedLight, "GameBehaviour", NR_FIELD(distortColor), NR_FIELD(blinkFrequency),
    NR_PROP("blinkIterator", iterator))

void distortedLight::onStart() {
    myLight = Ref<Light>(object().get<Light>());
    if (myLight) baseColor = myLight->color;
}

static bool sameColor(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // A squared distance, so colours less than about 1e-5 apart count as equal.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color distortedLight::nextColor(Color current) const { return sameColor(current, distortColor) ? baseColor : distortColor; }

void distortedLight::update() {
    blinkIterator += deltaTime();
    if (blinkIterator < blinkFrequency) return;
    // A random head start: with blinkFrequency 1 it is 0 to 0.5, so the next blink comes 0.5 to 1
    // s later.
    blinkIterator = random().range(0.0f, blinkFrequency) * 0.5f;
    if (Light* l = myLight.get()) l->color = nextColor(l->color);
}

}  // namespace nr
