#pragma once
// Placing the statue: the statue appears, the closed door and the pickup itself go.
#include "level/LevelBehaviour.h"

namespace nr {

class Statuya_1 : public LevelBehaviour {
    NR_TYPE(Statuya_1)
public:
    ObjectRef Statuya;
    ObjectRef DoorClose;
    ObjectRef thiObject;

    void Picap();
};

}  // namespace nr
