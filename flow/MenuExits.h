#pragma once
// The notebook's exits to the main menu, one per story scene: forget the level's notes, darken,
// wait, remove the player and open the menu (or its loading scene). One family: tables of rows,
// each a class name the scene data uses.
#include "game/GameBehaviour.h"

namespace nr {

struct MenuExitStep {
    int notesFrom, notesTo;  // "ZapR" keys reset to 0 (from 0: none)
    float wait;
    const char* scene;       // loaded immediately
};

// One class for the exits that leave the player to the scene change and one for those that
// remove it; each kind ("ExLevel3", ...) is a row of one of their tables.
class MenuExit : public GameBehaviour {
    NR_TYPE(MenuExit)
public:
    void onStart() override;
    Sequence Dead();
protected:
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

}  // namespace nr
