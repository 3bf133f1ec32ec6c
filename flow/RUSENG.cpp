#include "flow/RUSENG.h"

#include "engine/core/Prefs.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(RUSENG, "Behaviour", NR_FIELD(thisObjectENG), NR_FIELD(thisObjectRU))

void RUSENG::onStart() {
    // A language never chosen (0) or unknown leaves the scene's own choice.
    if (prefs().getInt("NewLeng") == 1) {
        showObject(thisObjectENG, false);
        showObject(thisObjectRU, true);
    }
    if (prefs().getInt("NewLeng") == 2) {
        showObject(thisObjectENG, true);
        showObject(thisObjectRU, false);
    }
}

}  // namespace nr
