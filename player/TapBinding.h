#pragma once
// Runs operations bound in scene data when the player taps this object's collider: how a battery
// or a note lying in a level is picked up by touch or by a click on it.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace nr {

class TapBinding : public Behaviour {
    NR_TYPE(TapBinding)
public:
    std::vector<Binding> onTapped;

    void onTap() override;
};

}  // namespace nr
