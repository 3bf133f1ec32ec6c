#pragma once
// The data disk of the computer quest: picking it up moves the scene's computer stage on by one.
#include "level/LevelBehaviour.h"

namespace nr {

class PicapDisk : public LevelBehaviour {
    NR_TYPE(PicapDisk)
public:
    ObjectRef DiskLogoON;
    ObjectRef DiskLogoOFF;
    ObjectRef DiskPicap;

    void Picap();
};

}  // namespace nr
