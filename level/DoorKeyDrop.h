#pragma once
// The key of a locked door: picking it up swaps the closed door for an open one.
#include "level/LevelBehaviour.h"

namespace nr {

class DoorKeyDrop : public LevelBehaviour {
    NR_TYPE(DoorKeyDrop)
public:
    ObjectRef DoorClose;
    ObjectRef DoorOpen;
    ObjectRef Pic;
    ObjectRef Key;
    ObjectRef TriggerM;

    void Picap();
};

}  // namespace nr
