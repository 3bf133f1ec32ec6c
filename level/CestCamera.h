#pragma once
// A placeholder on a test camera; it does nothing, so it asks for no hook at all.
#include "level/LevelBehaviour.h"

namespace nr {

class CestCamera : public LevelBehaviour {
    NR_TYPE(CestCamera)
};

}  // namespace nr
