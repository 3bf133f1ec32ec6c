#pragma once
// The controls hint speaks of what the player holds: `touch` (the stick, dragging, tapping) on a
// device with a touch screen, `keys` (W A S D, the mouse, E) elsewhere. It follows the first
// finger that touches a screen the platform did not announce.
#include "game/GameBehaviour.h"

namespace nr {

class ControlsHint : public GameBehaviour {
    NR_TYPE(ControlsHint)
public:
    ObjectRef touch;
    ObjectRef keys;

    void onEnable() override { apply(); }
    void update() override;

private:
    void apply();
    bool touchShown_ = false;
};

}  // namespace nr
