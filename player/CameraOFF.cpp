/*
 * Calls darkenScreen once at start; nothing here clears the screen again.
 */
#include "player/CameraOFF.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(CameraOFF, "GameBehaviour")

void CameraOFF::onStart() { darkenScreen(0.5f); }

}  // namespace nr
