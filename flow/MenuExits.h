#pragma once
// The notebook's exits to the main menu, one per story scene: forget the level's notes, darken,
// wait, remove the player and open the menu (or its loading scene). One table drives them all;
// each keeps its own class name for the scene data.
#include "game/GameBehaviour.h"

namespace nr {

struct MenuExitStep {
    int notesFrom, notesTo;  // "ZapR" keys reset to 0 (from 0: none)
    float wait;
    const char* scene;       // loaded immediately
};

class MenuExit : public GameBehaviour {
    NR_TYPE(MenuExit)
public:
    void onStart() override;
    Sequence Dead();
protected:
    virtual const MenuExitStep& step() const = 0;
    virtual void removePlayer() {}
};

// The exits that also destroy the player and the player's interface before the load.
class PlayerMenuExit : public MenuExit {
    NR_TYPE(PlayerMenuExit)
public:
    ObjectRef Play;  // the player
    ObjectRef NGUI;  // the player's on-screen interface
protected:
    void removePlayer() override;
};

#define NR_MENU_EXIT(Name, Base)                                      \
    class Name : public Base {                                        \
        NR_TYPE(Name)                                                 \
    protected:                                                        \
        const MenuExitStep& step() const override;                    \
    };

NR_MENU_EXIT(ExLevel0, PlayerMenuExit) NR_MENU_EXIT(ExLevel1, PlayerMenuExit) NR_MENU_EXIT(ExLevel2, PlayerMenuExit)
NR_MENU_EXIT(ExLevel3, PlayerMenuExit) NR_MENU_EXIT(ExLevel4, PlayerMenuExit) NR_MENU_EXIT(ExLevel5, PlayerMenuExit)
NR_MENU_EXIT(ExLevel6, PlayerMenuExit) NR_MENU_EXIT(ExLevel7, PlayerMenuExit) NR_MENU_EXIT(ExLevel8, PlayerMenuExit)
NR_MENU_EXIT(ExiteLivel2, MenuExit) NR_MENU_EXIT(ExitGame, MenuExit)
#undef NR_MENU_EXIT

}  // namespace nr
