#pragma once
// The death exits, one per story scene: find the player and the interface by tag, forget the
// level's notes, darken, wait, remove them and open the game-over scene ("Level6" uses one as its
// way on to "Load7"). One table drives them all; each keeps its own class name.
#include "game/GameBehaviour.h"

namespace nr {

struct DeathExitStep {
    int notesFrom, notesTo;  // "ZapR" keys reset to 0 (from 0: none)
    bool notesFirst;         // the reset comes before the look-ups
    float wait;
    const char* scene;       // loaded immediately
};

class DeathExit : public GameBehaviour {
    NR_TYPE(DeathExit)
public:
    ObjectRef Player;  // found by tag "Player" as the behaviour starts
    ObjectRef NGUI;    // found by tag "NGUI"
    void onStart() override;
    Sequence Dead();
protected:
    virtual const DeathExitStep& step() const = 0;
};

#define NR_DEATH_EXIT(Name)                                           \
    class Name : public DeathExit {                                   \
        NR_TYPE(Name)                                                 \
    protected:                                                        \
        const DeathExitStep& step() const override;                   \
    };

NR_DEATH_EXIT(ExitLevel1) NR_DEATH_EXIT(ExitLevel2) NR_DEATH_EXIT(ExitLevel3) NR_DEATH_EXIT(ExitLevel4)
NR_DEATH_EXIT(ExitLevel5) NR_DEATH_EXIT(ExitLevel6) NR_DEATH_EXIT(ExitLevel7) NR_DEATH_EXIT(ExitLevel8)
#undef NR_DEATH_EXIT

}  // namespace nr
