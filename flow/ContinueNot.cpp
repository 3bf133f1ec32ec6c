/*
 * A click starts a short sequence that darkens, waits and loads the main menu; it writes nothing
 * to the store.
 */
#include "flow/ContinueNot.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(ContinueNot, "MenuButton", NR_OP(run))

void ContinueNot::OnClick() { start("run", run()); }

Sequence ContinueNot::run() {
    darkenScreen(0.5f);
    co_await wait(1);
    loadScene("MainMenu");
}

}  // namespace nr
