#pragma once
// A raven takes off with a caw and flies away along its route; the route goes, the rig stays.
#include "level/LevelBehaviour.h"

namespace nr {

class WoronZadUP : public LevelBehaviour {
    NR_TYPE(WoronZadUP)
public:
    ObjectRef Woron;
    ObjectRef WoronRUT;
    ClipRef WorAnimWzlet;
    ClipRef WorAnimFliy;
    ClipRef RUTAnim;
    ObjectRef Sound;
    SoundRef SaundOpen;

    void onStart() override;
    Sequence idle();
    Sequence idle2();
    void die();
};

}  // namespace nr
