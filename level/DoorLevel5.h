#pragma once
// A placeholder the Level5 door carries; it does nothing, so it asks for no hook at all.
#include "level/LevelBehaviour.h"

namespace nr {

class DoorLevel5 : public LevelBehaviour {
    NR_TYPE(DoorLevel5)
};

}  // namespace nr
