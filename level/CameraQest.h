#pragma once
// The handheld video camera lying in the room: picking it up gives the player the camera control
// and the exit door's tap target; tapping the exit door shows the level exit.
#include "level/LevelBehaviour.h"

namespace nr {

class CameraQest : public LevelBehaviour {
    NR_TYPE(CameraQest)
public:
    ObjectRef Sound;
    SoundRef SaundClose;
    SoundRef SaundDoor;
    ObjectRef CameraOBJ;
    ObjectRef CameraPicap;
    ObjectRef DoorExitPicap;
    ObjectRef CameraONOFF;
    ObjectRef InsTXT;
    ObjectRef NextLevel;
    ObjectRef BlocSwicher;

    Sequence picap1();
    void picap2();
};

}  // namespace nr
