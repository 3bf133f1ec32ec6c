#include "flow/LevelWins.h"

#include "flow/FadeInOut.h"

namespace nr {

//                                         darken  loads
static constexpr LevelWinStep kNextLevelLoad2{0.5f, "Load1"};
static constexpr LevelWinStep kLevelWin{0.5f, "Load2"};
static constexpr LevelWinStep kLevelWin3{0.5f, "Load3"};
static constexpr LevelWinStep kLevelWin3_1{0.5f, "Load4"};
static constexpr LevelWinStep kLevelWin5_1{0, "Load6"};
static constexpr LevelWinStep kLevelWin7{0, "Load8"};
static constexpr LevelWinStep kLevlWin9{0, "Load10"};
static constexpr LevelWinStep kLevelWin10{0, "Load11"};

#define NR_WIN_STEP(Name, Table) \
    const LevelWinStep& Name::step() const { return Table; }
NR_WIN_STEP(NextLevelLoad2, kNextLevelLoad2) NR_WIN_STEP(LevelWin, kLevelWin) NR_WIN_STEP(LevelWin3, kLevelWin3)
NR_WIN_STEP(LevelWin3_1, kLevelWin3_1) NR_WIN_STEP(LevelWin5_1, kLevelWin5_1) NR_WIN_STEP(LevelWin7, kLevelWin7)
NR_WIN_STEP(LevlWin9, kLevlWin9) NR_WIN_STEP(LevelWin10, kLevelWin10)
#undef NR_WIN_STEP

NR_REGISTER(LevelWinBase, "GameBehaviour", NR_REQUIRED(Player), NR_REQUIRED(PlayerNGUI), NR_OP(Win))
NR_REGISTER(NextLevelLoad2, "LevelWinBase") NR_REGISTER(LevelWin3, "LevelWinBase")
NR_REGISTER(LevelWin3_1, "LevelWinBase") NR_REGISTER(LevelWin5_1, "LevelWinBase")
NR_REGISTER(LevelWin7, "LevelWinBase") NR_REGISTER(LevlWin9, "LevelWinBase") NR_REGISTER(LevelWin10, "LevelWinBase")
NR_REGISTER(LevelWin, "LevelWinBase", NR_REQUIRED(AI))

void LevelWinBase::onStart() { start("Win", Win()); }

Sequence LevelWinBase::Win() {
    const LevelWinStep s = step();
    beforeFade();
    if (s.darkenSpeed > 0) darkenScreen(s.darkenSpeed);
    co_await wait(2);
    // The player goes in the same step as the load, just before it.
    if (need(Player)) destroy(Player.get());
    if (need(PlayerNGUI)) destroy(PlayerNGUI.get());
    loadScene(s.scene);
}

void LevelWin::beforeFade() {
    if (need(AI)) setShown(AI, false);
}

}  // namespace nr
