#pragma once
// Main-menu options: English.
#include "flow/MenuLanguageButton.h"

namespace nr {

class ENGO : public MenuLanguageButton {
    NR_TYPE(ENGO)
protected:
    int language() const override { return 2; }
};

}  // namespace nr
