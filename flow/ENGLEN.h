#pragma once
// First-launch language screen: English.
#include "flow/FirstLanguageButton.h"

namespace nr {

class ENGLEN : public FirstLanguageButton {
    NR_TYPE(ENGLEN)
protected:
    int language() const override { return 2; }
};

}  // namespace nr
