#pragma once
// Two ravens take off and fly away along their routes; when the flight ends the routes and this
// rig are gone.
#include "level/LevelBehaviour.h"

namespace nr {

class WoronOff : public LevelBehaviour {
    NR_TYPE(WoronOff)
public:
    ObjectRef Woron;
    ObjectRef WoronRUT;
    ObjectRef Woron2;
    ObjectRef WoronRUT2;
    ClipRef WorAnimWzlet;
    ClipRef WorAnimFliy;
    ClipRef RUTAnim;
    ClipRef RUTAnim2;

    void onStart() override;
    Sequence idle();
    Sequence idle2();
    void die();
};

}  // namespace nr
