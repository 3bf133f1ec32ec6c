#pragma once
// The main menu's exit button: opens the exit screen.
#include "flow/MenuButton.h"

namespace nr {

class EXIT2 : public MenuButton {
    NR_TYPE(EXIT2)
public:
    void OnClick() override;
};

}  // namespace nr
