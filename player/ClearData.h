#pragma once
// Wipes the camera's stored batteries and time as its scene is created, before any camera of the
// same scene loads them (a fresh start of the story), then removes itself.
#include "game/GameBehaviour.h"

namespace nr {

class ClearData : public GameBehaviour {
    NR_TYPE(ClearData)
public:
    void awake() override;
};

}  // namespace nr
