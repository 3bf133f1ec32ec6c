/*
 * The click only activates an object; the sequence that changes scene starts there.
 */
#include "flow/ContinueON.h"


namespace nr {

NR_REGISTER(ContinueON, "MenuButton", NR_FIELD(GlobalContinue), NR_FIELD(touchSound), NR_FIELD(Sound))

void ContinueON::OnClick() {
    playSound(Sound, touchSound, 1);
    setShown(GlobalContinue, true);
}

}  // namespace nr
