#pragma once
// Keeps its object facing a target (the watching figure turns to the player).
#include "game/GameBehaviour.h"

namespace nr {

class Look : public GameBehaviour {
    NR_TYPE(Look)
public:
    ObjectRef playerTarget;

    virtual void fixedUpdate() override;
};

}  // namespace nr
