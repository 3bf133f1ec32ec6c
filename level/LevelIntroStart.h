#pragma once
// A level's opening film with two sequences side by side: the camera run with its fades, and the
// hand-over to the player at 22.5 s whatever the film is doing.
#include "level/LevelBehaviour.h"

namespace nr {

class LevelIntroStart : public LevelBehaviour {
    NR_TYPE(LevelIntroStart)
public:
    ObjectRef PlayerOBJ;
    ObjectRef PlayerNGUI;
    ObjectRef StartCamera;
    ObjectRef NGUICamera;
    ClipRef CAMRUN;        // the flight of StartCamera
    ObjectRef BLACK;
    ObjectRef Qest1;

    void onStart() override;
    Sequence Anim();
    Sequence StartPlay();
};

}  // namespace nr
