#pragma once
// The live continue button: its sound, then it shows the carrier of ContinueLevel.
#include <string>

#include "flow/MenuButton.h"

namespace nr {

class ContinueON : public MenuButton {
    NR_TYPE(ContinueON)
public:
    ObjectRef GlobalContinue;  // inactive at first; carries ContinueLevel
    std::string touchSound;
    ObjectRef Sound;
    void OnClick() override;
};

}  // namespace nr
