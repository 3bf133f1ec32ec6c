#pragma once
// A raven that sits and caws: its two idle clips, the caw, then 2.18 s of quiet, for ever.
#include "level/LevelBehaviour.h"

namespace nr {

class WoronZad : public LevelBehaviour {
    NR_TYPE(WoronZad)
public:
    ObjectRef Woron;
    ClipRef WorAnimIdle;
    ClipRef WorAnimIdle2;
    ObjectRef Sound;
    SoundRef SaundOpen;

    void onStart() override;
    Sequence wor();
    Sequence wor2();
    Sequence wor3();
    void wor4();
};

}  // namespace nr
