/*
 * Holds the paused state and the time scale to return to, and shows or hides the panels to match.
 * The back key, scene operations and app suspensions all lead to Pause() and Resume(), which do
 * nothing when already in the wanted state. Leaving and disabling go through Resume() too, so the
 * scale and sounds are put back first.
 */
#include "engine/kit/PauseMenu.h"

#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/kit/EventHub.h"
#include "engine/kit/FirstPersonController.h"
#include "engine/kit/Freeze.h"

namespace nr {

NR_REGISTER(PauseMenu, "Behaviour",
    NR_FIELD(panel), NR_FIELD(pauseButton), NR_FIELD(exitCarrier), NR_FIELD(confirmPanel), NR_FIELD(settingsPanel),
    NR_FIELD(exitScene),
    NR_PROP("paused", paused),
    NR_OP(Pause), NR_OP(Resume), NR_OP(Toggle), NR_OP(Ask), NR_OP(Cancel), NR_OP(Exit), NR_OP(Settings),
    NR_OP(CloseSettings))

namespace {
constexpr int kBackKeys[] = {key::Escape, key::Menu};
}

// Takes the current count as the baseline, so suspensions from before this level do not pause it
// on its first update.
void PauseMenu::onStart() { suspensions_ = engine().suspensions(); }

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    float& scale = engine().time().timeScale;
    // If time already stood still, resuming goes to 1, since restoring 0 would leave the game
    // stuck; a slow-motion 0.5 comes back as 0.5.
    resumeScale_ = scale > 0 ? scale : 1;
    scale = 0;
    holdGameSounds(true);
    if (Object* p = findPlayer(object().scene()))
        if (auto* run = p->get<RunActivity>()) run->stop();
    closeSubPanels();
    if (Object* p = panel.get()) p->setActive(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine().time().timeScale = resumeScale_;
    holdGameSounds(false);
    closeSubPanels();
    if (Object* p = panel.get()) p->setActive(false);
}

void PauseMenu::Toggle() {
    if (paused_) Resume();
    else Pause();
}

void PauseMenu::Ask() {
    if (!paused_) return;
    if (Object* c = confirmPanel.get()) c->setActive(true);
    else Exit();
}

void PauseMenu::Cancel() {
    if (Object* c = confirmPanel.get()) c->setActive(false);
}

void PauseMenu::Exit() {
    // Must precede the carrier and the load: the carrier's own work then runs with time moving,
    // and the next scene does not inherit a scale of 0.
    Resume();
    if (Object* carrier = exitCarrier.get()) {
        carrier->setActive(true);
        return;
    }
    if (exitScene.empty()) {
        reportOnce(exitScene, "is empty");
        return;
    }
    loadScene(exitScene);
}

void PauseMenu::Settings() {
    if (!paused_) return;
    if (Object* s = settingsPanel.get()) s->setActive(true);
}

void PauseMenu::CloseSettings() {
    if (Object* s = settingsPanel.get()) s->setActive(false);
}

bool PauseMenu::subPanelOpen() const {
    return (confirmPanel && confirmPanel->activeSelf()) || (settingsPanel && settingsPanel->activeSelf());
}

void PauseMenu::closeSubPanels() {
    Cancel();
    CloseSettings();
}

void PauseMenu::update() {
    // Compared for change, so several suspensions between two updates pause once. Returning early
    // keeps a back key pressed in the same frame from toggling the pause off again.
    if (engine().suspensions() != suspensions_) {
        suspensions_ = engine().suspensions();
        Pause();  // a call or another window: whatever runs, the player decides when it goes on
        return;
    }
    bool back = false;
    for (int k : kBackKeys) back = back || input().keyDown(k);
    if (!back) return;
    // An assigned button whose object is gone blocks the key as a hidden one does; with none
    // assigned the key may pause.
    if (!paused_ && pauseButton.isAssigned() && !(pauseButton.get() && pauseButton->activeInHierarchy())) return;
    if (paused_ && subPanelOpen()) {
        closeSubPanels();
        return;
    }
    Toggle();
}

void PauseMenu::onDisable() { Resume(); }

}  // namespace nr
