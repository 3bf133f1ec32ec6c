#include "flow/Continue.h"

#include "engine/core/Prefs.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(Continue, "Behaviour", NR_FIELD(ContinueON), NR_FIELD(ContinueOFF))

void Continue::onStart() {
    // Two separate tests: a "CON" that is neither 0 nor 1 leaves the scene's own state.
    if (prefs().getInt("CON") == 0) {
        showObject(ContinueON, false);
        showObject(ContinueOFF, true);
    }
    if (prefs().getInt("CON") == 1) {
        showObject(ContinueON, true);
        showObject(ContinueOFF, false);
    }
}

}  // namespace nr
