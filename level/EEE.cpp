/*
 * Disables both cameras once in onStart(); nothing here switches them on again.
 */
#include "level/EEE.h"

namespace nr {

NR_REGISTER(EEE, "LevelBehaviour", NR_REQUIRED(Camera1), NR_REQUIRED(Camera2))

void EEE::onStart() {
    switchComponent(Camera1, false);
    switchComponent(Camera2, false);
}

}  // namespace nr
