#include "flow/EndGame.h"

#include "flow/FadeInOut.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(EndGame, "Behaviour", NR_REQUIRED(Freez), NR_REQUIRED(Run), NR_REQUIRED(Pause), NR_REQUIRED(Camera1),
            NR_REQUIRED(Camera2), NR_REQUIRED(CameraIntro), NR_OP(Picap))

Sequence EndGame::Picap() {
    showObject(Pause, false);
    showObject(Run, false);
    showObject(Freez, false);
    FadeInOut::darken(0.5f);
    switchCamera(Camera1, false);
    switchCamera(Camera2, false);
    showObject(CameraIntro, true);
    co_await wait(1);
    FadeInOut::clear(0.5f);
}

}  // namespace nr
