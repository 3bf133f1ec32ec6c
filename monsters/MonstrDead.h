#pragma once
// A one-shot volume that a monster walks into: shows `onl`, hides `offl`, and goes.
#include "game/GameBehaviour.h"

namespace nr {

class MonstrDead : public GameBehaviour {
    NR_TYPE(MonstrDead)
public:
    ObjectRef onl;
    ObjectRef offl;

    void onTriggerEnter(Collider& other) override;
    bool triggerEnter() const { return triggerEnter_; }

private:
    bool triggerEnter_ = false;
};

}  // namespace nr
