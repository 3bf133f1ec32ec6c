#pragma once
// Quiet walking: while Left Shift is held the player walks 3 units/s slower and its footsteps
// stay silent, so the enemies that listen for the player's sounds do not hear it; walking
// normally plays the footstep sound on the player's audio source.
#include "engine/kit/CharacterMotor.h"
#include "game/GameBehaviour.h"

namespace nr {

class StepsHandlerExample : public GameBehaviour {
    NR_TYPE(StepsHandlerExample)
public:
    Ref<CharacterMotor> charMot;
    Vec3 displacement;
    float iniBackSpeed = 0, iniForSpeed = 0, iniSideSpeed = 0;
    Vec3 lastPos;
    float slowBackSpeed = 0, slowForSpeed = 0, slowSideSpeed = 0;

    void onStart() override;
    void update() override;
    void onGUI() override;
};

}  // namespace nr
