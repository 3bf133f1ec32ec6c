#include "level/EEE.h"

namespace nr {

NR_REGISTER(EEE, "LevelBehaviour", NR_REQUIRED(Camera1), NR_REQUIRED(Camera2))

void EEE::onStart() {
    cameraOn(LV(Camera1), false);
    cameraOn(LV(Camera2), false);
}

}  // namespace nr
