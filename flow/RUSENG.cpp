#include "flow/RUSENG.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"

namespace nr {

NR_REGISTER(RUSENG, "GameBehaviour", NR_FIELD(thisObjectENG), NR_FIELD(thisObjectRU))

// Also as the object first appears: a panel shown in the middle of a frame (the pause menu) is
// drawn in that frame, before its start-of-scene step; it must not flash the other language.
void RUSENG::onEnable() {
    if (!started()) apply();
}

void RUSENG::onStart() { apply(); }

void RUSENG::apply() {
    // A language never chosen (0) or unknown leaves the scene's own choice.
    if (prefs().getInt(save::Language) == 1) {
        setShown(thisObjectENG, false);
        setShown(thisObjectRU, true);
    }
    if (prefs().getInt(save::Language) == 2) {
        setShown(thisObjectENG, true);
        setShown(thisObjectRU, false);
    }
}

}  // namespace nr
