#pragma once
// Darkens the screen as its object is first shown (a level turning the camera view off).
#include "game/GameBehaviour.h"

namespace nr {

class CameraOFF : public GameBehaviour {
    NR_TYPE(CameraOFF)
public:
    void onStart() override;
};

}  // namespace nr
