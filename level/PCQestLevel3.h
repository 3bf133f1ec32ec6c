#pragma once
// A placeholder on the Level3 computer; it does nothing, so it asks for no hook at all.
#include "level/LevelBehaviour.h"

namespace nr {

class PCQestLevel3 : public LevelBehaviour {
    NR_TYPE(PCQestLevel3)
};

}  // namespace nr
