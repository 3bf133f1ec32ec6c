#pragma once
// In the main menu: the back key opens the exit screen.
#include "engine/scene/Behaviour.h"

namespace nr {

class ExitAndroidGame : public Behaviour {
    NR_TYPE(ExitAndroidGame)
public:
    void update() override;
    virtual void Back();
};

}  // namespace nr
