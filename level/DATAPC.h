#pragma once
// The data-copy film on a computer screen; at its end the door objects are swapped and the
// film's object removes itself, so it plays once a visit.
#include "level/LevelBehaviour.h"

namespace nr {

class DATAPC : public LevelBehaviour {
    NR_TYPE(DATAPC)
public:
    ObjectRef Dialog1Disk;
    ObjectRef VideoOfPc;
    ObjectRef VideoData;
    ObjectRef VideoData1;
    ObjectRef VideoLoad;
    ObjectRef Door1;
    ObjectRef Door2;
    ObjectRef Door3;

    void onStart() override;
    Sequence LoadData();
    Sequence LoadData1();
    Sequence WinPC();
};

}  // namespace nr
