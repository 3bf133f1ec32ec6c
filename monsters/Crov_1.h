#pragma once
// Something that is there 3 s after the scene starts this rig.
#include "level/LevelBehaviour.h"

namespace nr {

class Crov_1 : public LevelBehaviour {
    NR_TYPE(Crov_1)
public:
    ObjectRef Crov;

    void onStart() override;
    Sequence Up();
};

}  // namespace nr
