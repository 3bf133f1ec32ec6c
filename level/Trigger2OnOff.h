#pragma once
// The player's first entry shows one object, hides another, and the trigger removes itself.
#include "level/LevelBehaviour.h"

namespace nr {

class Trigger2OnOff : public LevelBehaviour {
    NR_TYPE(Trigger2OnOff)
public:
    ObjectRef onl;
    ObjectRef offl;

    void onTriggerEnter(Collider& other) override;
    bool entered() const { return triggerEnter; }

private:
    bool triggerEnter = false;
};

}  // namespace nr
