/*
 * Each press starts run(), which picks the menu variant by the subclass's language() and saves
 * that same number.
 */
#include "flow/MenuLanguageButton.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(MenuLanguageButton, "MenuButton", NR_FIELD(RUS), NR_FIELD(ENG), NR_FIELD(touchSound), NR_FIELD(Sound),
            NR_OP(run))

void MenuLanguageButton::OnClick() { start("run", run()); }

Sequence MenuLanguageButton::run() {
    playSound(Sound, touchSound, 1);
    darkenScreen(0.5f);
    co_await wait(1);
    if (language() == 1) {
        setShown(RUS, true);
        setShown(ENG, false);
    } else {
        setShown(RUS, false);
        setShown(ENG, true);
    }
    // Stored only after the wait, so a run cut short before this point keeps the old language.
    prefs().setInt(save::Language, language());
    clearScreen(0.5f);
}

}  // namespace nr
