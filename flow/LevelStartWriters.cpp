/*
 * Writes a level's starting values to the store as its behaviour starts, driven by one table row
 * per registered class name. The death exits use resetNotes too, so a change to it affects both
 * families.
 */
#include "flow/LevelStartWriters.h"

#include "game/SaveKeys.h"

#include <string>

#include "engine/Engine.h"

namespace nr {

NR_REGISTER_BASE(LevelStartWriter, "GameBehaviour")
NR_FAMILY(LevelStartWriter, LevelStartWrite,
    //              CON    notes   first  Level
    {"PreffNast",    {true, 0, 0, false, 1}},
    {"PrefLevel",    {false, 1, 2, false, 2}},
    {"PrefLevel3",   {false, 0, 0, false, 3}},
    {"PrefLevel4",   {false, 0, 0, false, 4}},
    {"PrefLevel5",   {false, 0, 0, false, 5}},
    {"PrefLevel6",   {false, 0, 0, false, 6}},
    {"PrefLevel7",   {false, 0, 0, false, 7}},
    {"PrefLevel8",   {false, 0, 0, false, 8}},
    {"PrefLevel9",   {false, 0, 0, false, 9}},
    {"PrefLevel10",  {false, 0, 0, false, 10}},
    {"PrefLevel11",  {false, 0, 0, false, 11}},
    {"PrefLevel12",  {false, 0, 0, false, 12}},
    {"AllPrefLevel", {false, 1, 6, true, 1}})

void resetNotes(int from, int to) {
    // A from of 0 means no notes. Both ends are included, so 1 to 2 resets two keys, and a number
    // without a key is skipped.
    if (from <= 0) return;
    Prefs& p = Engine::current().prefs();
    for (int n = from; n <= to; ++n)
        if (const SaveKey* k = noteKey(n)) p.setInt(*k, 0);
}

void LevelStartWriter::onStart() {
    const LevelStartWrite& w = familyRow<LevelStartWrite>();
    if (w.markStarted) prefs().setInt(save::Continue, 1);
    // Each row resets its notes either here or after the level is stored, not both: AllPrefLevel
    // resets 1 to 6 here and then stores level 1.
    if (w.notesFirst) resetNotes(w.resetNotesFrom, w.resetNotesTo);
    prefs().setInt(save::Level, w.level);
    if (!w.notesFirst) resetNotes(w.resetNotesFrom, w.resetNotesTo);
}

}  // namespace nr
