#pragma once
// The level-start writers: each story scene stores its story position ("Level") as it opens, so
// that a continue reopens it whatever road led there. One table drives them all; each keeps its
// own class name for the scene data.
#include "game/GameBehaviour.h"

namespace nr {

struct LevelStartWrite {
    bool markStarted;    // "CON" <- 1 first: a game has been started, continue is offered
    int resetNotesFrom;  // "ZapR<from>" .. "ZapR<to>" <- 0 (from 0: none)
    int resetNotesTo;
    bool notesFirst;     // the note resets come before the story position
    int level;           // "Level" <- this
};

class LevelStartWriter : public GameBehaviour {
    NR_TYPE(LevelStartWriter)
public:
    void onStart() override;
protected:
    virtual const LevelStartWrite& write() const = 0;
};

#define NR_LEVEL_START_WRITER(Name)                                   \
    class Name : public LevelStartWriter {                            \
        NR_TYPE(Name)                                                 \
    protected:                                                        \
        const LevelStartWrite& write() const override;                \
    };

NR_LEVEL_START_WRITER(PreffNast) NR_LEVEL_START_WRITER(PrefLevel) NR_LEVEL_START_WRITER(PrefLevel3)
NR_LEVEL_START_WRITER(PrefLevel4) NR_LEVEL_START_WRITER(PrefLevel5) NR_LEVEL_START_WRITER(PrefLevel6)
NR_LEVEL_START_WRITER(PrefLevel7) NR_LEVEL_START_WRITER(PrefLevel8) NR_LEVEL_START_WRITER(PrefLevel9)
NR_LEVEL_START_WRITER(PrefLevel10) NR_LEVEL_START_WRITER(PrefLevel11) NR_LEVEL_START_WRITER(PrefLevel12)
NR_LEVEL_START_WRITER(AllPrefLevel)
#undef NR_LEVEL_START_WRITER

// "ZapR1" .. "ZapR6" <- 0 for from..to (nothing for from 0). The notes of a level are forgotten when
// it is entered again or left without finishing it.
void resetNotes(int from, int to);

}  // namespace nr
