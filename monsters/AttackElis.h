#pragma once
// Elis attacks: a burst of screen noise, she is there for 2 s, the screen goes dark and she is
// gone. AttackElis clears the screen again; AttackElis7 leaves it dark and shows the next level.
#include "level/LevelBehaviour.h"

namespace nr {

class AttackElis : public LevelBehaviour {
    NR_TYPE(AttackElis)
public:
    ObjectRef PlayerCamera;
    ObjectRef ElisOBJ;

    void onStart() override;
    Sequence Elis();

protected:
    void noise(bool on);
    virtual void lastStep();
};

class AttackElis7 : public AttackElis {
    NR_TYPE(AttackElis7)
public:
    ObjectRef NextLevel;

protected:
    void lastStep() override;
};

}  // namespace nr
