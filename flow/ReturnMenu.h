#pragma once
// In the exit screen: the back key returns to the main menu.
#include "engine/scene/Behaviour.h"

namespace nr {

class ReturnMenu : public Behaviour {
    NR_TYPE(ReturnMenu)
public:
    void update() override;
    virtual void Back();
};

}  // namespace nr
