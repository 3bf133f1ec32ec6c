#pragma once
// In the exit screen: the back key returns to the main menu.
#include "game/GameBehaviour.h"

namespace nr {

class ReturnMenu : public GameBehaviour {
    NR_TYPE(ReturnMenu)
public:
    void update() override;
    virtual void Back();
};

}  // namespace nr
