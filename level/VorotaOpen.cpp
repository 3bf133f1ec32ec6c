#include "level/VorotaOpen.h"

namespace nr {

NR_REGISTER(VorotaOpen, "LevelBehaviour",
    NR_REQUIRED(TouchOBJ), NR_REQUIRED(Vorota), NR_REQUIRED(VorAnim), NR_REQUIRED(Sound), NR_REQUIRED(SaundOpen),
    NR_OP(TouchPl))

void VorotaOpen::TouchPl() {
    hide(TouchOBJ);
    playClip(Vorota, VorAnim);
    playSound(Sound, SaundOpen, 0.6f);
    // Open for the hunters as the bars start up: the tap target is often this behaviour's own
    // object, hidden above, so nothing of ours runs on to the clip's end to open it later.
    setDoorway(Vorota, true);
}

}  // namespace nr
