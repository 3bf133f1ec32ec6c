#include "player/CameraOFF.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(CameraOFF, "Behaviour")

void CameraOFF::onStart() { FadeInOut::darken(0.5f); }

}  // namespace nr
