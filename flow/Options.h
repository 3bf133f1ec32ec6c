#pragma once
// The options button: darkens, then swaps the menu view for the options view under cover of the
// fade.
#include <string>

#include "flow/MenuButton.h"

namespace nr {

class Options : public MenuButton {
    NR_TYPE(Options)
public:
    ObjectRef CAM1;  // the view that is left
    ObjectRef CAM2;  // the view that is shown
    std::string touchSound;
    ObjectRef Sound;
    void OnClick() override;
    Sequence run();
};

}  // namespace nr
