#include "flow/Continue.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"

namespace nr {

NR_REGISTER(Continue, "GameBehaviour", NR_FIELD(ContinueON), NR_FIELD(ContinueOFF))

void Continue::onStart() {
    // Two separate tests: a "CON" that is neither 0 nor 1 leaves the scene's own state.
    if (prefs().getInt(save::Continue) == 0) {
        setShown(ContinueON, false);
        setShown(ContinueOFF, true);
    }
    if (prefs().getInt(save::Continue) == 1) {
        setShown(ContinueON, true);
        setShown(ContinueOFF, false);
    }
}

}  // namespace nr
