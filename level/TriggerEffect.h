#pragma once
// While the player is inside its volume the view blurs and the heartbeat plays.
#include "level/LevelBehaviour.h"

namespace nr {

class TriggerEffect : public LevelBehaviour {
    NR_TYPE(TriggerEffect)
public:
    ObjectRef PlayerCamera;   // carries the blur effect
    ObjectRef Serdce;         // the heartbeat

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    bool inside() const { return triggerEnter; }

private:
    bool triggerEnter = false;
};

}  // namespace nr
