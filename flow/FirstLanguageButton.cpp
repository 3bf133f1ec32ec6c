/*
 * Stores the settings and then opens the menu in one sequence; a subclass supplies only the
 * language number.
 */
#include "flow/FirstLanguageButton.h"

#include "game/SaveKeys.h"

#include "engine/Engine.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(FirstLanguageButton, "MenuButton", NR_OP(run))

void FirstLanguageButton::OnClick() { start("run", run()); }

Sequence FirstLanguageButton::run() {
    // The stored quality and the engine's level are different numbers for one choice, so change
    // both together.
    prefs().setInt(save::Quality, 2);
    engine().setQuality(4);
    darkenScreen(0.5f);
    // Written before the wait, so the choice is already set when the menu loads.
    prefs().setInt(save::Language, language());
    prefs().setInt(save::LanguageChosen, 1);
    co_await wait(1);
    co_await loadSceneAsync("MainMenu");
}

}  // namespace nr
