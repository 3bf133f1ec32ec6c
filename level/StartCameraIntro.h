#pragma once
// A film with the player frozen: the player's cameras are off from 0.5 s to 14 s.
#include "engine/render/RenderComponents.h"
#include "level/LevelBehaviour.h"

namespace nr {

class StartCameraIntro : public LevelBehaviour {
    NR_TYPE(StartCameraIntro)
public:
    ObjectRef CamIntro;
    ObjectRef Max;
    ObjectRef Freez;
    ObjectRef UnFreez;
    Ref<Camera> PlayerCamera1;
    Ref<Camera> PlayerCamera2;
    ObjectRef Pause;

    void onStart() override;
    Sequence Up();
    Sequence UP2();
};

}  // namespace nr
