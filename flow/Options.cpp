#include "flow/Options.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(Options, "MenuButton", NR_FIELD(CAM1), NR_FIELD(CAM2), NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(run))

void Options::OnClick() { start("run", run()); }

Sequence Options::run() {
    // The twin that keeps the other language's variant in step has no sound: one press, one click.
    if (Sound.isAssigned()) playSound(Sound, touchSound, 1);
    darkenScreen(0.5f);
    co_await wait(1);
    clearScreen(0.5f);
    setShown(CAM1, false);
    setShown(CAM2, true);
}

}  // namespace nr
