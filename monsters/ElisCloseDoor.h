#pragma once
// The door Elis slams: a tap opens or shuts it; when the story event fires she slams it in the
// player's face and it cannot be tapped for 20 s. The tap target is off while any motion runs.
#include "level/LevelBehaviour.h"

namespace nr {

class ElisCloseDoor : public LevelBehaviour {
    NR_TYPE(ElisCloseDoor)
public:
    ObjectRef Door;
    ObjectRef DoorO;
    ClipRef DoorOpen;
    ClipRef DoorClose;
    ClipRef DoorCloseElis;
    bool dclosed = true;
    SoundRef openSound;
    SoundRef closeSound;
    SoundRef closeSoundElis;
    ObjectRef Elis1;
    ObjectRef Elis2;

    void opendoor();
    Sequence Open();
    Sequence Close();
    Sequence Elis();
    Sequence StopP();
};

}  // namespace nr
