#include "flow/DeathExits.h"

#include "flow/FadeInOut.h"
#include "flow/LevelStartWriters.h"

namespace nr {

//                                         notes  first  wait  loads
static constexpr DeathExitStep kExitLevel1{1, 2, false, 3, "Dead"};
static constexpr DeathExitStep kExitLevel2{3, 4, false, 2, "Dead"};
static constexpr DeathExitStep kExitLevel3{0, 0, false, 2, "Dead"};
static constexpr DeathExitStep kExitLevel4{5, 5, true, 2.5f, "Dead"};
static constexpr DeathExitStep kExitLevel5{6, 6, true, 2.5f, "Dead"};
static constexpr DeathExitStep kExitLevel6{0, 0, false, 2.5f, "Load7"};  // the end of "Level6"
static constexpr DeathExitStep kExitLevel7{0, 0, false, 2.5f, "Dead"};
static constexpr DeathExitStep kExitLevel8{0, 0, false, 2.5f, "Dead"};

#define NR_DEATH_STEP(Name, Table) \
    const DeathExitStep& Name::step() const { return Table; }
NR_DEATH_STEP(ExitLevel1, kExitLevel1) NR_DEATH_STEP(ExitLevel2, kExitLevel2) NR_DEATH_STEP(ExitLevel3, kExitLevel3)
NR_DEATH_STEP(ExitLevel4, kExitLevel4) NR_DEATH_STEP(ExitLevel5, kExitLevel5) NR_DEATH_STEP(ExitLevel6, kExitLevel6)
NR_DEATH_STEP(ExitLevel7, kExitLevel7) NR_DEATH_STEP(ExitLevel8, kExitLevel8)
#undef NR_DEATH_STEP

NR_REGISTER(DeathExit, "GameBehaviour", NR_FIELD(Player), NR_FIELD(NGUI), NR_OP(Dead))
NR_REGISTER(ExitLevel1, "DeathExit") NR_REGISTER(ExitLevel2, "DeathExit") NR_REGISTER(ExitLevel3, "DeathExit")
NR_REGISTER(ExitLevel4, "DeathExit") NR_REGISTER(ExitLevel5, "DeathExit") NR_REGISTER(ExitLevel6, "DeathExit")
NR_REGISTER(ExitLevel7, "DeathExit") NR_REGISTER(ExitLevel8, "DeathExit")

void DeathExit::onStart() {
    const DeathExitStep& s = step();
    if (s.notesFirst) resetNotes(s.notesFrom, s.notesTo);
    Player = findWithTag("Player");
    NGUI = findWithTag("NGUI");
    if (!s.notesFirst) resetNotes(s.notesFrom, s.notesTo);
    start("Dead", Dead());
}

Sequence DeathExit::Dead() {
    const DeathExitStep s = step();
    darkenScreen(0.5f);
    co_await wait(s.wait);
    if (need(Player)) destroy(Player.get());
    if (need(NGUI)) destroy(NGUI.get());
    loadScene(s.scene);
}

}  // namespace nr
