#include "flow/MenuLanguageButton.h"

#include "engine/core/Prefs.h"
#include "flow/FadeInOut.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(MenuLanguageButton, "MenuButton", NR_FIELD(RUS), NR_FIELD(ENG), NR_FIELD(touchSound), NR_FIELD(Sound),
            NR_OP(run))

void MenuLanguageButton::OnClick() { start("run", run()); }

Sequence MenuLanguageButton::run() {
    playButtonSound(Sound, touchSound);
    FadeInOut::darken(0.5f);
    co_await wait(1);
    if (language() == 1) {
        showObject(RUS, true);
        showObject(ENG, false);
    } else {
        showObject(RUS, false);
        showObject(ENG, true);
    }
    prefs().setInt("NewLeng", language());
    FadeInOut::clear(0.5f);
}

}  // namespace nr
