/*
 * Hides the menu and logo, darkens, and a second later loads the scene chosen by the stored
 * Continue value.
 */
#include "flow/StartLevel.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(StartLevel, "GameBehaviour", NR_FIELD(Menu), NR_FIELD(Logo), NR_OP(StartLoad), NR_OP(StopLoad))

void StartLevel::onStart() {
    // A value of 1 leads to "ContinueStop" and 0 to "Intro"; with any other, neither sequence
    // starts and the menu stays.
    if (prefs().getInt(save::Continue) == 1) start("StopLoad", StopLoad());
    if (prefs().getInt(save::Continue) == 0) start("StartLoad", StartLoad());
}

Sequence StartLevel::StartLoad() { return leaveFor("Intro"); }
Sequence StartLevel::StopLoad() { return leaveFor("ContinueStop"); }

Sequence StartLevel::leaveFor(const char* scene) {
    setShown(Menu, false);
    setShown(Logo, false);
    darkenScreen(0.5f);
    co_await wait(1);
    loadScene(scene);
}

}  // namespace nr
