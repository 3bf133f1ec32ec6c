#pragma once
// Main menu: shows the live continue button once a game has been started, the greyed one before.
#include "engine/scene/Behaviour.h"

namespace nr {

class Continue : public Behaviour {
    NR_TYPE(Continue)
public:
    ObjectRef ContinueON;   // the live continue button
    ObjectRef ContinueOFF;  // the same button shown inactive
    void onStart() override;
};

}  // namespace nr
