#pragma once
// The AI demo's overlay: the health of the two dummy enemies, the defender, the companion and the
// player, with the instructions for each and a notice when one of them is dead.
#include "game/GameBehaviour.h"

namespace nr {

class ExampleGUI : public GameBehaviour {
    NR_TYPE(ExampleGUI)
public:
    ObjectRef bot, bot2;
    float bot2Health = 0, botHealth = 0;
    ObjectRef companion;
    float companionHealth = 0;
    ObjectRef defender, player;
    float playerHealth = 0;

    void onStart() override;
    void update() override;
    void onGUI() override;

private:
    float defenderHealth_ = 0;
};

}  // namespace nr
