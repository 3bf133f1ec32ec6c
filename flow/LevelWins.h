#pragma once
// The level wins: shown when a story scene is finished, each darkens (or finds the screen already
// darkening), waits, removes the player and loads the loading scene of the next story scene.
// One family: a table of rows, each a class name the scene data uses.
#include "game/GameBehaviour.h"

namespace nr {

struct LevelWinStep {
    float darkenSpeed;  // 0: the behaviour that showed it has darkened already
    const char* scene;  // the next loading scene, loaded immediately
};

// One class for every win; each kind ("LevelWin3", ...) is a row of its table.
class LevelWinBase : public GameBehaviour {
    NR_TYPE(LevelWinBase)
public:
    ObjectRef Player;
    ObjectRef PlayerNGUI;  // the player's on-screen interface
    void onStart() override;
    Sequence Win();
protected:
    virtual void beforeFade() {}
};

// The win of "Level1" ("LevelWin") also hides one of the level's AI characters first.
class LevelWinHidingAI : public LevelWinBase {
    NR_TYPE(LevelWinHidingAI)
public:
    ObjectRef AI;
protected:
    void beforeFade() override;
};

}  // namespace nr
