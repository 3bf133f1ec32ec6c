#include "flow/StartGame.h"

#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(StartGame, "MenuButton", NR_FIELD(GlobalStart), NR_FIELD(touchSound), NR_FIELD(Sound))

void StartGame::OnClick() {
    playButtonSound(Sound, touchSound);
    showObject(GlobalStart, true);
}

}  // namespace nr
