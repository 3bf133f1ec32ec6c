#pragma once
// A one-shot trigger: the first time the player enters, one object appears, another goes, and the
// trigger itself is gone.
#include "game/GameBehaviour.h"

namespace nr {

class TT : public GameBehaviour {
    NR_TYPE(TT)
public:
    ObjectRef onl, offl;
    bool triggerEnter = false;

    void onTriggerEnter(Collider& other) override;
    bool entered() const { return triggerEnter; }
};

}  // namespace nr
