#pragma once
// A quit button of the exit screen.
#include "flow/MenuButton.h"

namespace nr {

class ExitGameV1 : public MenuButton {
    NR_TYPE(ExitGameV1)
public:
    void OnClick() override;
};

}  // namespace nr
