/*
 * Leaves a level for the menu as soon as its object starts: onStart resets the row's notes, then
 * Dead fades, waits and loads. Dead is also an operation of its own, and run that way it resets no
 * notes.
 */
#include "flow/MenuExits.h"

#include "flow/LevelStartWriters.h"

namespace nr {

NR_REGISTER_BASE(MenuExit, "GameBehaviour", NR_OP(Dead))
NR_REGISTER_BASE(PlayerMenuExit, "MenuExit", NR_REQUIRED(Play), NR_REQUIRED(NGUI))
NR_FAMILY(PlayerMenuExit, MenuExitStep,
    //            notes   wait  loads
    {"ExLevel0", {0, 0, 1.5f, "LoadMenu"}},
    {"ExLevel1", {1, 2, 3, "MainMenu"}},
    {"ExLevel2", {3, 4, 2, "MainMenu"}},
    {"ExLevel3", {0, 0, 2, "MainMenu"}},
    {"ExLevel4", {5, 5, 2, "MainMenu"}},
    {"ExLevel5", {6, 6, 2, "MainMenu"}},
    {"ExLevel6", {0, 0, 2, "MainMenu"}},
    {"ExLevel7", {0, 0, 2, "MainMenu"}},
    {"ExLevel8", {0, 0, 2, "MainMenu"}})
// These leave the player to the scene change.
NR_FAMILY(MenuExit, MenuExitStep,
    {"ExiteLivel2", {3, 4, 2, "MainMenu"}},
    {"ExitGame",    {0, 0, 1.5f, "LoadMenu"}})

void MenuExit::onStart() {
    const MenuExitStep& s = familyRow<MenuExitStep>();
    resetNotes(s.notesFrom, s.notesTo);
    start("Dead", Dead());
}

Sequence MenuExit::Dead() {
    const MenuExitStep s = familyRow<MenuExitStep>();
    darkenScreen(0.5f);
    co_await wait(s.wait);
    // Comes after the wait, so the player is still there while the screen darkens; in the base
    // class the hook does nothing.
    removePlayer();
    loadScene(s.scene);
}

void PlayerMenuExit::removePlayer() {
    if (need(Play)) destroy(Play.get());
    if (need(NGUI)) destroy(NGUI.get());
}

}  // namespace nr
