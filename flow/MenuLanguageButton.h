#pragma once
// A language button of the main menu's options: swaps the menu's two language variants under a
// short fade and stores the language. RUSO and ENGO differ only in the language.
#include "engine/audio/AudioSource.h"
#include "flow/MenuButton.h"

namespace nr {

class MenuLanguageButton : public MenuButton {
    NR_TYPE(MenuLanguageButton)
public:
    ObjectRef RUS;  // the Russian variant of the menu
    ObjectRef ENG;  // the English variant
    AssetRef<AudioClip> touchSound;
    Ref<AudioSource> Sound;
    void OnClick() override;
    Sequence run();
protected:
    virtual int language() const = 0;  // "NewLeng": 1 Russian, 2 English
};

}  // namespace nr
