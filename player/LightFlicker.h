#pragma once
// The same flickering lamp under the name some levels use.
#include "player/Lamp.h"

namespace nr {

class LightFlicker : public Lamp {
    NR_TYPE(LightFlicker)
};

}  // namespace nr
