#pragma once
// Placed inactive at a level's end and shown there: keeps the camera's batteries and recorded time
// for the next scene, then removes itself.
#include "game/GameBehaviour.h"

namespace nr {

class SaveData : public GameBehaviour {
    NR_TYPE(SaveData)
public:
    void onStart() override;
};

}  // namespace nr
