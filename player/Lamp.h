#pragma once
// A flickering lamp: its light goes on at a random brightness and off again, each for a random
// moment, for as long as the lamp is shown.
#include "game/GameBehaviour.h"
#include "engine/render/RenderComponents.h"

namespace nr {

class Lamp : public GameBehaviour {
    NR_TYPE(Lamp)
public:
    float minFlickerSpeed = 0.01f;  // seconds
    float maxFlickerSpeed = 0.1f;
    float minLightIntensity = 0;
    float maxLightIntensity = 1;

    void onStart() override;
    virtual Sequence flicker();

    // What the lamp last gave its light (read by scripts and the inspector).
    bool lit() const { return lit_; }
    float level() const { return level_; }
    int flickers() const { return flickers_; }

private:
    Ref<Light> light_;
    bool lit_ = false;
    float level_ = 0;
    int flickers_ = 0;
};

}  // namespace nr
