#pragma once
// A faulty light that jumps between its own colour and a distortion colour at irregular moments
// (between one half and one whole blinkFrequency apart).
#include "game/GameBehaviour.h"
#include "engine/render/RenderComponents.h"

namespace nr {

class distortedLight : public GameBehaviour {
    NR_TYPE(distortedLight)
public:
    Color distortColor = Color::white();
    Color baseColor;
    float blinkFrequency = 1;  // seconds
    float blinkIterator = 0;
    Ref<Light> myLight;

    void onStart() override;
    void update() override;

    // The colour the light shows after a blink from `current`.
    Color nextColor(Color current) const;
    Color baseColour() const { return baseColor; }
    float iterator() const { return blinkIterator; }
};

}  // namespace nr
