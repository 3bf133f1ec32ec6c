#pragma once
// Level5's camera pickup: taking it lets the spiders and the scare loose.
#include "level/LevelBehaviour.h"

namespace nr {

class PicapLevel5 : public LevelBehaviour {
    NR_TYPE(PicapLevel5)
public:
    ObjectRef CameraOBJ;
    ObjectRef Cnopka;
    ObjectRef Horror;
    ObjectRef Pauki;
    ObjectRef DoorOpen;

    void Picap();
};

}  // namespace nr
