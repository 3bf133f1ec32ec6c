#pragma once
// Main-menu options: Russian.
#include "flow/MenuLanguageButton.h"

namespace nr {

class RUSO : public MenuLanguageButton {
    NR_TYPE(RUSO)
protected:
    int language() const override { return 1; }
};

}  // namespace nr
