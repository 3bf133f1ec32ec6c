#include "flow/ContinueON.h"

#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(ContinueON, "MenuButton", NR_FIELD(GlobalContinue), NR_FIELD(touchSound), NR_FIELD(Sound))

void ContinueON::OnClick() {
    playButtonSound(Sound, touchSound);
    showObject(GlobalContinue, true);
}

}  // namespace nr
