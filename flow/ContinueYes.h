#pragma once
// The yes button of the confirmation scene: a new game over the saved one.
#include "flow/MenuButton.h"

namespace nr {

class ContinueYes : public MenuButton {
    NR_TYPE(ContinueYes)
public:
    void OnClick() override;
    Sequence run();
};

}  // namespace nr
