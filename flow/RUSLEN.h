#pragma once
// First-launch language screen: Russian.
#include "flow/FirstLanguageButton.h"

namespace nr {

class RUSLEN : public FirstLanguageButton {
    NR_TYPE(RUSLEN)
protected:
    int language() const override { return 1; }
};

}  // namespace nr
