#include "flow/RUSENG.h"

#include "engine/core/Prefs.h"

namespace nr {

NR_REGISTER(RUSENG, "GameBehaviour", NR_FIELD(thisObjectENG), NR_FIELD(thisObjectRU))

void RUSENG::onStart() {
    // A language never chosen (0) or unknown leaves the scene's own choice.
    if (prefs().getInt("NewLeng") == 1) {
        setShown(thisObjectENG, false);
        setShown(thisObjectRU, true);
    }
    if (prefs().getInt("NewLeng") == 2) {
        setShown(thisObjectENG, true);
        setShown(thisObjectRU, false);
    }
}

}  // namespace nr
