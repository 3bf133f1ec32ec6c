#pragma once
// Keeps its object facing a target (the watching figure turns to the player).
#include "engine/scene/Behaviour.h"

namespace nr {

class Look : public Behaviour {
    NR_TYPE(Look)
public:
    ObjectRef playerTarget;

    virtual void fixedUpdate() override;
};

}  // namespace nr
