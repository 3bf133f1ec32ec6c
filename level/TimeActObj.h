#pragma once
// Shows an object a fixed time after its own object is shown.
#include "level/LevelBehaviour.h"

namespace nr {

class TimeActObj : public LevelBehaviour {
    NR_TYPE(TimeActObj)
public:
    float TimeOBJ = 0;  // seconds
    ObjectRef OBJ;

    void onStart() override;
    Sequence Up();
};

}  // namespace nr
