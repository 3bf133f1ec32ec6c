#pragma once
// A door that only slams shut, bound to a trigger or an animation event; a second call restarts
// the motion at once.
#include "level/LevelBehaviour.h"

namespace nr {

class DoorClose_1 : public LevelBehaviour {
    NR_TYPE(DoorClose_1)
public:
    ObjectRef Door;
    ClipRef DoorClose;
    SoundRef closeSound;

    void Close();
};

}  // namespace nr
