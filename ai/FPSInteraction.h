#pragma once
// The player pushes loose objects it walks into: the body of a collider the character controller
// touched during its last move gets the move's horizontal direction times `pushPower`, unless the
// body is kinematic or the player steps down onto it.
#include "game/GameBehaviour.h"

namespace nr {

class FPSInteraction : public GameBehaviour {
    NR_TYPE(FPSInteraction)
public:
    float pushPower = 2;
    void lateUpdate() override;
};

}  // namespace nr
