#pragma once
// The exit of a level behind two blocking volumes: the first door swaps the blocks and tells the
// player it is shut; the third shows the level exit.
#include "level/LevelBehaviour.h"

namespace nr {

class ExiteDoor : public LevelBehaviour {
    NR_TYPE(ExiteDoor)
public:
    ObjectRef CubBloc1;
    ObjectRef CubBloc2;
    ObjectRef CubOpen;
    ObjectRef SMSDoorClose;
    ObjectRef WinLevel;

    void Door1();
    void Door3();
};

}  // namespace nr
