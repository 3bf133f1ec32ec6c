/*
 * A click darkens the screen, waits and loads "Intro"; this code itself changes no stored value.
 */
#include "flow/ContinueYes.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(ContinueYes, "MenuButton", NR_OP(run))

void ContinueYes::OnClick() { start("run", run()); }

Sequence ContinueYes::run() {
    darkenScreen(0.5f);
    co_await wait(1);
    loadScene("Intro");
}

}  // namespace nr
