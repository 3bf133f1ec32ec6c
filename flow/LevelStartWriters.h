#pragma once
// The level-start writers: each story scene stores its story position ("Level") as it opens, so
// that a continue reopens it whatever road led there. One family: a table of rows, each a class
// name the scene data uses.
#include "game/GameBehaviour.h"

namespace nr {

struct LevelStartWrite {
    bool markStarted;    // "CON" <- 1 first: a game has been started, continue is offered
    int resetNotesFrom;  // "ZapR<from>" .. "ZapR<to>" <- 0 (from 0: none)
    int resetNotesTo;
    bool notesFirst;     // the note resets come before the story position
    int level;           // "Level" <- this
};

// One class for every writer; each kind ("PrefLevel4", ...) is a row of its table.
class LevelStartWriter : public GameBehaviour {
    NR_TYPE(LevelStartWriter)
public:
    void onStart() override;
};

// "ZapR1" .. "ZapR6" <- 0 for from..to (nothing for from 0). The notes of a level are forgotten when
// it is entered again or left without finishing it.
void resetNotes(int from, int to);

}  // namespace nr
