#include "engine/kit/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/kit/EventHub.h"
#include "engine/kit/FirstPersonController.h"
#include "engine/kit/Freeze.h"

namespace nr {

NR_REGISTER(PauseMenu, "Behaviour",
    NR_FIELD(panel), NR_FIELD(pauseButton), NR_FIELD(exitCarrier), NR_FIELD(exitScene),
    NR_PROP("paused", paused),
    NR_OP(Pause), NR_OP(Resume), NR_OP(Toggle), NR_OP(Exit))

namespace {
constexpr int kBackKeys[] = {key::Escape, key::Menu};
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    float& scale = engine().time().timeScale;
    resumeScale_ = scale > 0 ? scale : 1;
    scale = 0;
    if (Object* p = findPlayer(object().scene()))
        if (auto* run = p->get<RunActivity>()) run->stop();
    if (Object* p = panel.get()) p->setActive(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine().time().timeScale = resumeScale_;
    if (Object* p = panel.get()) p->setActive(false);
}

void PauseMenu::Toggle() {
    if (paused_) Resume();
    else Pause();
}

void PauseMenu::Exit() {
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

void PauseMenu::update() {
    bool back = false;
    for (int k : kBackKeys) back = back || input().keyDown(k);
    if (!back) return;
    if (!paused_ && pauseButton.isAssigned() && !(pauseButton.get() && pauseButton->activeInHierarchy())) return;
    Toggle();
}

void PauseMenu::onDisable() { Resume(); }

}  // namespace nr
