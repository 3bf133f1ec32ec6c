#pragma once
// A light that waits `delay` seconds, then fades to dark over `fadeTime` seconds, once.
#include "game/GameBehaviour.h"
#include "engine/render/RenderComponents.h"

namespace nr {

class FadeLight : public GameBehaviour {
    NR_TYPE(FadeLight)
public:
    float delay = 0;     // seconds
    float fadeTime = 0;  // seconds; the sign is ignored, 0 fades in one second
    float fadeSpeed = 0;
    float intensity = 0;

    void onStart() override;
    void update() override;

    // The fade itself, apart from the light: takes the light's brightness, then advances by dt.
    void begin(float lightIntensity);
    void advance(float dt);
    float fadeSpeedOf() const { return fadeSpeed; }
    float intensityOf() const { return intensity; }

private:
    Ref<Light> light_;
};

}  // namespace nr
