#include "flow/Options.h"

#include "flow/FadeInOut.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(Options, "MenuButton", NR_FIELD(CAM1), NR_FIELD(CAM2), NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(run))

void Options::OnClick() { start("run", run()); }

Sequence Options::run() {
    playButtonSound(Sound, touchSound);
    FadeInOut::darken(0.5f);
    co_await wait(1);
    FadeInOut::clear(0.5f);
    showObject(CAM1, false);
    showObject(CAM2, true);
}

}  // namespace nr
