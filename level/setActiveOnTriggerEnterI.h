#pragma once
// When the player enters its volume, shows (or hides) every listed object in order, then removes
// itself unless told to stay and fire on every entry.
#include <vector>

#include "level/LevelBehaviour.h"

namespace nr {

class setActiveOnTriggerEnterI : public LevelBehaviour {
    NR_TYPE(setActiveOnTriggerEnterI)
public:
    std::vector<ObjectRef> objectsToSet;
    bool active = true;
    bool selfDestroy = true;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace nr
