#pragma once
// Looking around: yaw turns the player's object, pitch tilts its camera. Drags on the look area,
// mouse looking (the platform's: with the right button held) and the pad's right stick all
// arrive as look movement in reference pixels (of a 720-pixel-high screen); the sensitivities
// turn them into degrees, so the same setting feels the same on every screen. The options'
// sensitivity steps set `rotationSensitivityX` and `rotationSensitivityY` (degrees per
// reference pixel).
#include "engine/scene/Behaviour.h"

namespace nr {

class TouchArea;

class TouchLook : public Behaviour {
    NR_TYPE(TouchLook)
public:
    float rotationSensitivityX = 0.3f;  // horizontal, degrees per reference pixel
    float rotationSensitivityY = 0.2f;  // vertical
    float minimumY = -80;               // pitch limits, degrees (up is positive)
    float maximumY = 80;
    bool invertY = false;
    ObjectRef camera;                   // tilted for pitch; unset: only yaw turns
    Ref<TouchArea> lookArea;            // drags here look; unset: no touch look

    float pitch() const { return pitch_; }
    float yaw() const;  // the body's heading, degrees in [0, 360)

    // Turns by a look movement (reference pixels, y up). The controller calls it once a frame.
    void look(Vec2 delta);
    // Sets the view directly (cutscene hand-over, spawns).
    void setView(float yawDegrees, float pitchDegrees);
    void SetYaw(float yawDegrees) { setView(yawDegrees, pitch_); }

    void onStart() override;

private:
    void apply();
    float yaw_ = 0, pitch_ = 0;
};

}  // namespace nr
