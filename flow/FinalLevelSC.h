#pragma once
// The finale of "Level1": a cutscene through its own camera, then the level's AI characters are
// let loose.
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "game/GameBehaviour.h"

namespace nr {

class FinalLevelSC : public GameBehaviour {
    NR_TYPE(FinalLevelSC)
public:
    Ref<Camera> PlayerCamera1, PlayerCamera2;  // the player's cameras
    ObjectRef Pause;                         // the pause button
    ObjectRef CameraNG;                      // the camera of the on-screen interface
    ObjectRef ElisStolb;
    ObjectRef AIPachka;
    ObjectRef CameraKlip;                    // the cutscene camera
    AssetRef<AudioClip> touchSound;          // the cutscene's sound
    Ref<AudioSource> Sound;
    ObjectRef Friz, AntiFriz;                // freeze and unfreeze objects
    ObjectRef AI;
    void onStart() override;
    Sequence Begin();
    void cam();
    Sequence staranim();
};

}  // namespace nr
