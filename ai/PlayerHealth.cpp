#include "ai/PlayerHealth.h"

#include "engine/kit/CharacterMotor.h"

namespace nr {

NR_REGISTER(PlayerHealth, "GameBehaviour", NR_FIELD(health), NR_OP(SubtractHealth))

void PlayerHealth::update() {
    if (health > 0) return;
    health = 0;
    object().setLayer(9);
    if (auto* m = object().get<CharacterMotor>()) m->canControl = false;
    if (!died_) {
        // The kit's damage handling shows the level's death exit, which leads to "Dead".
        died_ = true;
        sendMessage(&object(), "Die");
    }
}

}  // namespace nr
