#pragma once
// In the main menu: the back key opens the exit screen.
#include "game/GameBehaviour.h"

namespace nr {

class ExitAndroidGame : public GameBehaviour {
    NR_TYPE(ExitAndroidGame)
public:
    void update() override;
    virtual void Back();
};

}  // namespace nr
