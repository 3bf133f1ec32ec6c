#pragma once
// A quit button of the exit screen.
#include "flow/MenuButton.h"

namespace nr {

class QiteAplication : public MenuButton {
    NR_TYPE(QiteAplication)
public:
    void OnClick() override;
};

}  // namespace nr
