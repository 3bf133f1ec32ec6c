/*
 * Runs one sequence as the behaviour starts: the menu and logo go first, then the fade, a wait and
 * the scene change.
 */
#include "flow/ContinueLevel.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(ContinueLevel, "GameBehaviour", NR_FIELD(Menu), NR_FIELD(Logo))

void ContinueLevel::onStart() { start("run", run()); }

Sequence ContinueLevel::run() {
    setShown(Menu, false);
    setShown(Logo, false);
    darkenScreen(0.5f);
    // Leaves the fade time to show before the scene is replaced.
    co_await wait(1);
    loadScene("Continue");
}

}  // namespace nr
