#pragma once
// A hand light switched on and off with the F key.
#include "engine/scene/Behaviour.h"
#include "player/Devices.h"

namespace nr {

class flashLight : public Behaviour {
    NR_TYPE(flashLight)
public:
    devices::LightLink fL;

    void onStart() override;
    void update() override;
};

}  // namespace nr
