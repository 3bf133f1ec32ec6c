#pragma once
// The door that shuts behind the player: the teleport goes at once, the message and the notebook
// pages follow 4 s later; opening it again shows the level exit.
#include "level/LevelBehaviour.h"

namespace nr {

class DoorOpenClose : public LevelBehaviour {
    NR_TYPE(DoorOpenClose)
public:
    ObjectRef Sound;
    SoundRef SaundOpen;
    SoundRef SaundClose;
    SoundRef SaundClose2;
    ObjectRef DoorClose;
    ObjectRef DoorCloseD;
    ObjectRef LevelWin;
    ObjectRef Soobshenie;
    ObjectRef BlocnotRUS;
    ObjectRef BlocnotENG;
    ObjectRef TeleporLevel;

    void DoorCloseS();
    Sequence SMS();
    void DoorOpen();
    void DoorCloseS2();
};

}  // namespace nr
