#pragma once
// A camera view switched on and off by a control of the level, without batteries or timer: each
// toggle fades through black, swaps the camera objects and the night-vision look, and clears.
#include "game/GameBehaviour.h"

namespace nr {

class CameraONOF : public GameBehaviour {
    NR_TYPE(CameraONOF)
public:
    ObjectRef Sound;  // carries the audio source
    ObjectRef Point;
    bool dclosed = true;  // the view is off
    ObjectRef Camera1, Camera2, Camera3, Camera4;
    SoundRef CameraOnSaund, CameraOffSaund;
    ObjectRef PlayerCamera;
    ObjectRef CameraPlay, CameraStop;

    virtual void CameraONOFF();
    virtual Sequence OnCamera();
    virtual Sequence OffCamera();

    bool dclosedFlag() const { return dclosed; }

private:
    void showView(bool on);
};

}  // namespace nr
