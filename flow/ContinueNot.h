#pragma once
// The no button of the confirmation scene: back to the menu, progress untouched.
#include "flow/MenuButton.h"

namespace nr {

class ContinueNot : public MenuButton {
    NR_TYPE(ContinueNot)
public:
    void OnClick() override;
    Sequence run();
};

}  // namespace nr
