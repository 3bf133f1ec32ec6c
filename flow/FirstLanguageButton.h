#pragma once
// A button of the first-launch language screen: stores the language (and High quality), marks the
// choice as made and opens the main menu. RUSLEN and ENGLEN differ only in the language.
#include "flow/MenuButton.h"

namespace nr {

class FirstLanguageButton : public MenuButton {
    NR_TYPE(FirstLanguageButton)
public:
    void OnClick() override;
    Sequence run();
protected:
    virtual int language() const = 0;  // "NewLeng": 1 Russian, 2 English
};


}  // namespace nr
