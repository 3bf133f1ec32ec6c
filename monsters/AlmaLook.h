#pragma once
// A figure that, 10 s after the rig starts, turns to watch the player (its Look behaviour).
#include "level/LevelBehaviour.h"

namespace nr {

class AlmaLook : public LevelBehaviour {
    NR_TYPE(AlmaLook)
public:
    ObjectRef Alma;

    void onStart() override;
    Sequence Alma1();
};

}  // namespace nr
