/*
 * Takes the light's brightness at start, then each frame counts down the delay or lowers that
 * value, writing it to the light only when it changed.
 */
#include "player/FadeLight.h"

#include <cmath>

#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(FadeLight, "GameBehaviour", NR_FIELD(delay), NR_FIELD(fadeTime), NR_PROP("fadeSpeed", fadeSpeedOf),
    NR_PROP("intensity", intensityOf))

void FadeLight::onStart() {
    light_ = Ref<Light>(object().get<Light>());
    if (!light_) {
        // Nothing to fade here.
        object().scene().destroy(this);
        return;
    }
    begin(light_->intensity);
}

void FadeLight::begin(float lightIntensity) {
    intensity = lightIntensity;
    fadeTime = std::fabs(fadeTime);
    // Brightness lost per second: 3 over 2 s gives 1.5.
    fadeSpeed = fadeTime != 0 ? intensity / fadeTime : intensity;
}

void FadeLight::update() {
    Light* l = light_.get();
    if (!l) return;
    float before = intensity;
    advance(deltaTime());
    if (intensity != before) l->intensity = intensity;
}

void FadeLight::advance(float dt) {
    // The step that ends the delay does not fade yet; fading begins with the next one.
    if (delay > 0) {
        delay -= dt;
        return;
    }
    if (intensity > 0) intensity -= fadeSpeed * dt;
}

}  // namespace nr
