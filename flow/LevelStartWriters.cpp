#include "flow/LevelStartWriters.h"

#include <string>

#include "engine/core/Engine.h"

namespace nr {

//                                        CON    notes   first  Level
static constexpr LevelStartWrite kPreffNast{true, 0, 0, false, 1};
static constexpr LevelStartWrite kPrefLevel{false, 1, 2, false, 2};
static constexpr LevelStartWrite kPrefLevel3{false, 0, 0, false, 3};
static constexpr LevelStartWrite kPrefLevel4{false, 0, 0, false, 4};
static constexpr LevelStartWrite kPrefLevel5{false, 0, 0, false, 5};
static constexpr LevelStartWrite kPrefLevel6{false, 0, 0, false, 6};
static constexpr LevelStartWrite kPrefLevel7{false, 0, 0, false, 7};
static constexpr LevelStartWrite kPrefLevel8{false, 0, 0, false, 8};
static constexpr LevelStartWrite kPrefLevel9{false, 0, 0, false, 9};
static constexpr LevelStartWrite kPrefLevel10{false, 0, 0, false, 10};
static constexpr LevelStartWrite kPrefLevel11{false, 0, 0, false, 11};
static constexpr LevelStartWrite kPrefLevel12{false, 0, 0, false, 12};
static constexpr LevelStartWrite kAllPrefLevel{false, 1, 6, true, 1};

#define NR_WRITE(Name, Table) \
    const LevelStartWrite& Name::write() const { return Table; }
NR_WRITE(PreffNast, kPreffNast) NR_WRITE(PrefLevel, kPrefLevel) NR_WRITE(PrefLevel3, kPrefLevel3)
NR_WRITE(PrefLevel4, kPrefLevel4) NR_WRITE(PrefLevel5, kPrefLevel5) NR_WRITE(PrefLevel6, kPrefLevel6)
NR_WRITE(PrefLevel7, kPrefLevel7) NR_WRITE(PrefLevel8, kPrefLevel8) NR_WRITE(PrefLevel9, kPrefLevel9)
NR_WRITE(PrefLevel10, kPrefLevel10) NR_WRITE(PrefLevel11, kPrefLevel11) NR_WRITE(PrefLevel12, kPrefLevel12)
NR_WRITE(AllPrefLevel, kAllPrefLevel)
#undef NR_WRITE

NR_REGISTER(LevelStartWriter, "GameBehaviour")
NR_REGISTER(PreffNast, "LevelStartWriter") NR_REGISTER(PrefLevel, "LevelStartWriter")
NR_REGISTER(PrefLevel3, "LevelStartWriter") NR_REGISTER(PrefLevel4, "LevelStartWriter")
NR_REGISTER(PrefLevel5, "LevelStartWriter") NR_REGISTER(PrefLevel6, "LevelStartWriter")
NR_REGISTER(PrefLevel7, "LevelStartWriter") NR_REGISTER(PrefLevel8, "LevelStartWriter")
NR_REGISTER(PrefLevel9, "LevelStartWriter") NR_REGISTER(PrefLevel10, "LevelStartWriter")
NR_REGISTER(PrefLevel11, "LevelStartWriter") NR_REGISTER(PrefLevel12, "LevelStartWriter")
NR_REGISTER(AllPrefLevel, "LevelStartWriter")

void resetNotes(int from, int to) {
    if (from <= 0) return;
    Prefs& p = Engine::current().prefs();
    for (int n = from; n <= to; ++n) p.setInt("ZapR" + std::to_string(n), 0);
}

void LevelStartWriter::onStart() {
    const LevelStartWrite& w = write();
    if (w.markStarted) prefs().setInt("CON", 1);
    if (w.notesFirst) resetNotes(w.resetNotesFrom, w.resetNotesTo);
    prefs().setInt("Level", w.level);
    if (!w.notesFirst) resetNotes(w.resetNotesFrom, w.resetNotesTo);
}

}  // namespace nr
