#pragma once
// Switches two cameras off as its object appears.
#include "engine/render/RenderComponents.h"
#include "level/LevelBehaviour.h"

namespace nr {

class EEE : public LevelBehaviour {
    NR_TYPE(EEE)
public:
    Ref<Camera> Camera1;
    Ref<Camera> Camera2;

    void onStart() override;
};

}  // namespace nr
