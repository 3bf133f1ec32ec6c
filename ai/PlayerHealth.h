#pragma once
// A minimal health for the player: the AIs' default damage message "SubtractHealth" lowers it.
// At 0 or below, at its next frame, the player becomes a dead player (layer "DeadPlayer"), its
// motor stops taking control and the controller kit's death handling takes the level's death exit.
#include "game/GameBehaviour.h"

namespace nr {

class PlayerHealth : public GameBehaviour {
    NR_TYPE(PlayerHealth)
public:
    float health = 100;

    void SubtractHealth(float healthAmount) { health -= healthAmount; }
    void update() override;

private:
    bool died_ = false;
};

}  // namespace nr
