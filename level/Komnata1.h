#pragma once
// The room scare: a crash, a quick black-out, and the body is there when the picture returns.
#include "level/LevelBehaviour.h"

namespace nr {

class Komnata1 : public LevelBehaviour {
    NR_TYPE(Komnata1)
public:
    ObjectRef Trup;
    ObjectRef Traska;

    void onStart() override;
    Sequence horror1();
};

}  // namespace nr
