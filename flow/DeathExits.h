#pragma once
// The death exits, one per story scene: find the player and the interface by tag, forget the
// level's notes, darken, wait, remove them and open the game-over scene ("Level6" uses one as its
// way on to "Load7"). One family: a table of rows, each a class name the scene data uses.
#include "game/GameBehaviour.h"

namespace nr {

struct DeathExitStep {
    int notesFrom, notesTo;  // "ZapR" keys reset to 0 (from 0: none)
    bool notesFirst;         // the reset comes before the look-ups
    float wait;
    const char* scene;       // loaded immediately
};

// One class for every death exit; each kind ("ExitLevel4", ...) is a row of its table.
class DeathExit : public GameBehaviour {
    NR_TYPE(DeathExit)
public:
    ObjectRef Player;  // found by tag "Player" as the behaviour starts
    ObjectRef NGUI;    // found by tag "NGUI"
    void onStart() override;
    Sequence Dead();
};

}  // namespace nr
