#pragma once
// The gate: a tap on its tap target swings it open once, and the hunters' way through with it.
#include "level/LevelBehaviour.h"

namespace nr {

class VorotaOpen : public LevelBehaviour {
    NR_TYPE(VorotaOpen)
public:
    ObjectRef TouchOBJ;   // the tap target, hidden once used
    ObjectRef Vorota;     // the gate with its clip player
    ClipRef VorAnim;
    ObjectRef Sound;      // carries the audio source
    SoundRef SaundOpen;

    void TouchPl();
};

}  // namespace nr
