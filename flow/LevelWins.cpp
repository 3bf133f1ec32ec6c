/*
 * Runs the same win sequence for every registered kind, with the fade speed and the scene taken
 * from the kind's row. Win calls beforeFade first, the hook LevelWinHidingAI uses to hide its AI
 * object before the screen darkens.
 */
#include "flow/LevelWins.h"


namespace nr {

NR_REGISTER_BASE(LevelWinBase, "GameBehaviour", NR_REQUIRED(Player), NR_REQUIRED(PlayerNGUI), NR_OP(Win))
NR_REGISTER_BASE(LevelWinHidingAI, "LevelWinBase", NR_REQUIRED(AI))
NR_FAMILY(LevelWinBase, LevelWinStep,
    //                darken  loads
    {"NextLevelLoad2", {0.5f, "Load1"}},
    {"LevelWin3",      {0.5f, "Load3"}},
    {"LevelWin3_1",    {0.5f, "Load4"}},
    {"LevelWin5_1",    {0, "Load6"}},
    {"LevelWin7",      {0, "Load8"}},
    {"LevlWin9",       {0, "Load10"}},
    {"LevelWin10",     {0, "Load11"}})
NR_FAMILY(LevelWinHidingAI, LevelWinStep,
    {"LevelWin",       {0.5f, "Load2"}})

void LevelWinBase::onStart() { start("Win", Win()); }

Sequence LevelWinBase::Win() {
    // Copied so that the values stay with the sequence across the wait.
    const LevelWinStep s = familyRow<LevelWinStep>();
    beforeFade();
    // Speed 0, as for LevelWin7, leaves the fade as it is; 0.5 over the two-second wait takes a
    // clear screen to fully dark.
    if (s.darkenSpeed > 0) darkenScreen(s.darkenSpeed);
    co_await wait(2);
    // The player goes in the same step as the load, just before it.
    if (need(Player)) destroy(Player.get());
    if (need(PlayerNGUI)) destroy(PlayerNGUI.get());
    loadScene(s.scene);
}

void LevelWinHidingAI::beforeFade() {
    if (need(AI)) setShown(AI, false);
}

}  // namespace nr
