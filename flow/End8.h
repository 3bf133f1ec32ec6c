#pragma once
// After the closing film of "Level8": saves the video camera's state and goes on to "Load9".
#include "game/GameBehaviour.h"

namespace nr {

class End8 : public GameBehaviour {
    NR_TYPE(End8)
public:
    ObjectRef Pachka;
    ObjectRef SaveCamera;  // carries SaveData: showing it saves the camera's batteries and time
    ObjectRef Player;
    ObjectRef NGUI;
    void onStart() override;
    Sequence Up();
    Sequence Load();
};

}  // namespace nr
