#pragma once
// Main menu: shows the live continue button once a game has been started, the greyed one before.
#include "game/GameBehaviour.h"

namespace nr {

class Continue : public GameBehaviour {
    NR_TYPE(Continue)
public:
    ObjectRef ContinueON;   // the live continue button
    ObjectRef ContinueOFF;  // the same button shown inactive
    void onStart() override;
};

}  // namespace nr
