#pragma once
// Two ravens sitting: the first plays its two idle clips back to back, the second pauses 2.18 s
// after each pair. Both loops run for as long as the object exists.
#include "level/LevelBehaviour.h"

namespace nr {

class Woron_1 : public LevelBehaviour {
    NR_TYPE(Woron_1)
public:
    ObjectRef Woron;
    ObjectRef Woron2;
    ClipRef WorAnimIdle;
    ClipRef WorAnimIdle2;

    void onStart() override;
    Sequence idle();
    Sequence idle2();
    void idle3();
    Sequence wor();
    Sequence wor2();
    Sequence wor3();
    void wor4();
};

}  // namespace nr
