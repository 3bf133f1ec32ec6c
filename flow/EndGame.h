#pragma once
// The end of "Level8", run from the scene data: freezes the player's controls and cuts to the
// closing camera under a short fade.
#include "engine/render/RenderComponents.h"
#include "game/GameBehaviour.h"

namespace nr {

class EndGame : public GameBehaviour {
    NR_TYPE(EndGame)
public:
    ObjectRef Freez, Run, Pause;   // the freeze object, the run control, the pause button
    Ref<Camera> Camera1, Camera2;  // the player's cameras
    ObjectRef CameraIntro;         // the cutscene camera
    Sequence Picap();
};

}  // namespace nr
