#pragma once
// Darkens the screen as its object is first shown (a level turning the camera view off).
#include "engine/scene/Behaviour.h"

namespace nr {

class CameraOFF : public Behaviour {
    NR_TYPE(CameraOFF)
public:
    void onStart() override;
};

}  // namespace nr
