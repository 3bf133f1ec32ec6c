#include "engine/kit/TouchLook.h"

#include <cmath>

#include "engine/kit/TouchControls.h"

namespace nr {

NR_REGISTER(TouchLook, "Behaviour",
    NR_FIELD(rotationSensitivityX), NR_FIELD(rotationSensitivityY),
    NR_FIELD(minimumY), NR_FIELD(maximumY), NR_FIELD(invertY),
    NR_FIELD(camera), NR_FIELD(lookArea),
    NR_PROP("yaw", yaw), NR_PROP("pitch", pitch),
    NR_OP(SetYaw))

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

float TouchLook::yaw() const { return wrap360(object().localEulerAngles().y); }

void TouchLook::onStart() {
    // Start from the pose the scene gave: the object's heading and the camera's tilt.
    yaw_ = wrap360(object().localEulerAngles().y);
    if (Object* cam = camera.get()) {
        float p = cam->localEulerAngles().x;  // pitch about X, positive looks down
        if (p > 180) p -= 360;
        pitch_ = clamp(-p, minimumY, maximumY);
    }
    apply();
}

void TouchLook::look(Vec2 d) {
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    // From the body's heading as it is now: a film or a script may have turned it meanwhile.
    yaw_ = wrap360(object().localEulerAngles().y + d.x * rotationSensitivityX);
    float dy = d.y * rotationSensitivityY * (invertY ? -1.0f : 1.0f);
    float lo = std::min(minimumY, maximumY), hi = std::max(minimumY, maximumY);
    pitch_ = clamp(pitch_ + dy, lo, hi);
    apply();
}

void TouchLook::setView(float y, float p) {
    if (!std::isfinite(y) || !std::isfinite(p)) return;
    yaw_ = wrap360(y);
    pitch_ = clamp(p, std::min(minimumY, maximumY), std::max(minimumY, maximumY));
    apply();
}

void TouchLook::apply() {
    // The body stays upright; only the camera tilts.
    object().setLocalEulerAngles({0, yaw_, 0});
    if (Object* cam = camera.get()) cam->setLocalEulerAngles({-pitch_, 0, 0});
}

}  // namespace nr
