#pragma once
// The scripted door of Level9: opened and closed by the scene, with no state and no wait.
#include "level/LevelBehaviour.h"

namespace nr {

class DoorL9 : public LevelBehaviour {
    NR_TYPE(DoorL9)
public:
    ObjectRef Door;
    ClipRef DoorClose;
    SoundRef closeSound;
    SoundRef OpenSound;
    ClipRef DoorOpen;

    void Close();
    void Open();
};

}  // namespace nr
