#pragma once
// A pickup that ends the level: the screen darkens and the level exit is shown.
#include "level/LevelBehaviour.h"

namespace nr {

class PicapLewelWin : public LevelBehaviour {
    NR_TYPE(PicapLewelWin)
public:
    ObjectRef LevelWin;
    ObjectRef DoorObject;

    void Picap();
};

}  // namespace nr
