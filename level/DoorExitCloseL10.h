#pragma once
// A locked door: a tap shows its message for 4 s, and the door ignores taps meanwhile.
#include "level/LevelBehaviour.h"

namespace nr {

class DoorExitCloseL10 : public LevelBehaviour {
    NR_TYPE(DoorExitCloseL10)
public:
    ObjectRef SMS;     // the message that the door is locked
    ObjectRef DoorO;   // the door's tap collider

    Sequence picap();
};

}  // namespace nr
