#include "flow/MenuExits.h"

#include "flow/FadeInOut.h"
#include "flow/LevelStartWriters.h"

namespace nr {

//                                      notes   wait  loads
static constexpr MenuExitStep kExLevel0{0, 0, 1.5f, "LoadMenu"};
static constexpr MenuExitStep kExLevel1{1, 2, 3, "MainMenu"};
static constexpr MenuExitStep kExLevel2{3, 4, 2, "MainMenu"};
static constexpr MenuExitStep kExLevel3{0, 0, 2, "MainMenu"};
static constexpr MenuExitStep kExLevel4{5, 5, 2, "MainMenu"};
static constexpr MenuExitStep kExLevel5{6, 6, 2, "MainMenu"};
static constexpr MenuExitStep kExLevel6{0, 0, 2, "MainMenu"};
static constexpr MenuExitStep kExLevel7{0, 0, 2, "MainMenu"};
static constexpr MenuExitStep kExLevel8{0, 0, 2, "MainMenu"};
static constexpr MenuExitStep kExiteLivel2{3, 4, 2, "MainMenu"};  // leaves the player to the scene change
static constexpr MenuExitStep kExitGame{0, 0, 1.5f, "LoadMenu"};

#define NR_EXIT_STEP(Name, Table) \
    const MenuExitStep& Name::step() const { return Table; }
NR_EXIT_STEP(ExLevel0, kExLevel0) NR_EXIT_STEP(ExLevel1, kExLevel1) NR_EXIT_STEP(ExLevel2, kExLevel2)
NR_EXIT_STEP(ExLevel3, kExLevel3) NR_EXIT_STEP(ExLevel4, kExLevel4) NR_EXIT_STEP(ExLevel5, kExLevel5)
NR_EXIT_STEP(ExLevel6, kExLevel6) NR_EXIT_STEP(ExLevel7, kExLevel7) NR_EXIT_STEP(ExLevel8, kExLevel8)
NR_EXIT_STEP(ExiteLivel2, kExiteLivel2) NR_EXIT_STEP(ExitGame, kExitGame)
#undef NR_EXIT_STEP

NR_REGISTER(MenuExit, "GameBehaviour", NR_OP(Dead))
NR_REGISTER(PlayerMenuExit, "MenuExit", NR_REQUIRED(Play), NR_REQUIRED(NGUI))
NR_REGISTER(ExLevel0, "PlayerMenuExit") NR_REGISTER(ExLevel1, "PlayerMenuExit") NR_REGISTER(ExLevel2, "PlayerMenuExit")
NR_REGISTER(ExLevel3, "PlayerMenuExit") NR_REGISTER(ExLevel4, "PlayerMenuExit") NR_REGISTER(ExLevel5, "PlayerMenuExit")
NR_REGISTER(ExLevel6, "PlayerMenuExit") NR_REGISTER(ExLevel7, "PlayerMenuExit") NR_REGISTER(ExLevel8, "PlayerMenuExit")
NR_REGISTER(ExiteLivel2, "MenuExit") NR_REGISTER(ExitGame, "MenuExit")

void MenuExit::onStart() {
    const MenuExitStep& s = step();
    resetNotes(s.notesFrom, s.notesTo);
    start("Dead", Dead());
}

Sequence MenuExit::Dead() {
    const MenuExitStep s = step();
    darkenScreen(0.5f);
    co_await wait(s.wait);
    removePlayer();
    loadScene(s.scene);
}

void PlayerMenuExit::removePlayer() {
    if (need(Play)) destroy(Play.get());
    if (need(NGUI)) destroy(NGUI.get());
}

}  // namespace nr
