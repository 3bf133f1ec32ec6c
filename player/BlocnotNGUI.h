#pragma once
// The in-game notebook: a menu page with the notes, the investigation board and the graphics
// options, and the panel for going back to the main menu. Every operation is a notebook button.
#include "game/GameBehaviour.h"

namespace nr {

class BlocnotNGUI : public GameBehaviour {
    NR_TYPE(BlocnotNGUI)
public:
    ObjectRef Menu;
    ObjectRef Zametki;       // notes
    ObjectRef Rasledovanie;  // investigation
    ObjectRef Options;
    SoundRef touchSound;    // a page opens
    SoundRef touchSound1;   // back to the menu page
    SoundRef touchSound2;   // a quality button
    Ref<AudioSource> Sound;
    ObjectRef MainMenu;      // the exit-to-menu panel
    ObjectRef Risunki;       // the drawings view inside the investigation page

    void onStart() override;
    virtual void BackMenu();
    virtual void GetZametki();
    virtual void GetRasledovanie();
    virtual void GetOptions();
    virtual void SetLow();
    virtual void SetMedium();
    virtual void SetHigh();
    virtual void SetUltra();
    virtual void SetMainMenu();

private:
    void showPage(ObjectRef BlocnotNGUI::*page);
    void setQuality(int engineLevel, int seting);
};

}  // namespace nr
