#pragma once
// A prop flung once, the first physics step the player is inside this volume; the volume then
// removes itself.
#include "level/LevelBehaviour.h"

namespace nr {

class ForceOBJ : public LevelBehaviour {
    NR_TYPE(ForceOBJ)
public:
    SoundRef OBJAction;
    ObjectRef OBJPref;   // the prop: rigid body and audio source
    float x = 0, y = 0, z = 0;
    float x1 = 0, y1 = 0, z1 = 0;

    void onTriggerStay(Collider& other) override;
    int flung() const { return state; }

private:
    int state = 0;
};

}  // namespace nr
