#pragma once
// The telephone call: five lines over 35 s with the pause button hidden, then the camera quest,
// the notebook entries and, 1 s later, the next task.
#include "level/LevelBehaviour.h"

namespace nr {

class TelefonQest : public LevelBehaviour {
    NR_TYPE(TelefonQest)
public:
    ObjectRef Text1;
    ObjectRef Text2;
    ObjectRef Text3;
    ObjectRef Text4;
    ObjectRef Text5;
    ObjectRef BG;
    ObjectRef BookZapR;
    ObjectRef BookZapE;
    ObjectRef Qest;
    ObjectRef Pause;
    ObjectRef CameraQest;
    ObjectRef BlocSwicher;

    void onStart() override;
    Sequence zp();
    Sequence zp1();
};

}  // namespace nr
