/*
 * Runs one timed exit whose details come from the table row of the registered class name. onStart
 * resets the row's notes and looks up both objects, then Dead fades, waits, destroys them and
 * loads the row's scene.
 */
#include "flow/DeathExits.h"

#include "flow/LevelStartWriters.h"

namespace nr {

NR_REGISTER_BASE(DeathExit, "GameBehaviour", NR_FIELD(Player), NR_FIELD(NGUI), NR_OP(Dead))
NR_FAMILY(DeathExit, DeathExitStep,
    //              notes  first  wait  loads
    {"ExitLevel1", {1, 2, false, 3, "Dead"}},
    {"ExitLevel2", {3, 4, false, 2, "Dead"}},
    {"ExitLevel3", {0, 0, false, 2, "Dead"}},
    {"ExitLevel4", {5, 5, true, 2.5f, "Dead"}},
    {"ExitLevel5", {6, 6, true, 2.5f, "Dead"}},
    {"ExitLevel6", {0, 0, false, 2.5f, "Load7"}},  // the end of "Level6"
    {"ExitLevel7", {0, 0, false, 2.5f, "Dead"}},
    {"ExitLevel8", {0, 0, false, 2.5f, "Dead"}})

void DeathExit::onStart() {
    const DeathExitStep& s = familyRow<DeathExitStep>();
    // ExitLevel2 resets notes 3 and 4; a row with 0, 0 resets none, as resetNotes returns at once.
    if (s.notesFirst) resetNotes(s.notesFrom, s.notesTo);
    Player = findWithTag("Player");
    NGUI = findWithTag("NGUI");
    if (!s.notesFirst) resetNotes(s.notesFrom, s.notesTo);
    start("Dead", Dead());
}

Sequence DeathExit::Dead() {
    // A copy, so the sequence holds the row's values itself across the wait.
    const DeathExitStep s = familyRow<DeathExitStep>();
    darkenScreen(0.5f);
    co_await wait(s.wait);
    if (need(Player)) destroy(Player.get());
    if (need(NGUI)) destroy(NGUI.get());
    loadScene(s.scene);
}

}  // namespace nr
