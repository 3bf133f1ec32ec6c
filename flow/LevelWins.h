#pragma once
// The level wins: shown when a story scene is finished, each darkens (or finds the screen already
// darkening), waits, removes the player and loads the loading scene of the next story scene.
// One table drives them all; each keeps its own class name for the scene data.
#include "game/GameBehaviour.h"

namespace nr {

struct LevelWinStep {
    float darkenSpeed;  // 0: the behaviour that showed it has darkened already
    const char* scene;  // the next loading scene, loaded immediately
};

class LevelWinBase : public GameBehaviour {
    NR_TYPE(LevelWinBase)
public:
    ObjectRef Player;
    ObjectRef PlayerNGUI;  // the player's on-screen interface
    void onStart() override;
    Sequence Win();
protected:
    virtual const LevelWinStep& step() const = 0;
    virtual void beforeFade() {}
};

#define NR_LEVEL_WIN(Name)                                            \
    class Name : public LevelWinBase {                                \
        NR_TYPE(Name)                                                 \
    protected:                                                        \
        const LevelWinStep& step() const override;                    \
    };

NR_LEVEL_WIN(NextLevelLoad2) NR_LEVEL_WIN(LevelWin3) NR_LEVEL_WIN(LevelWin3_1) NR_LEVEL_WIN(LevelWin5_1)
NR_LEVEL_WIN(LevelWin7) NR_LEVEL_WIN(LevlWin9) NR_LEVEL_WIN(LevelWin10)
#undef NR_LEVEL_WIN

// The win of "Level1" also hides one of the level's AI characters first.
class LevelWin : public LevelWinBase {
    NR_TYPE(LevelWin)
public:
    ObjectRef AI;
protected:
    const LevelWinStep& step() const override;
    void beforeFade() override;
};

}  // namespace nr
