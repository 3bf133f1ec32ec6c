/*
 * Keeps a budget of running seconds and listens to the event hub. awake finds the hub and fills
 * the budget, enabling and disabling add and remove the listener, and canStart refuses a run while
 * the budget is below the threshold. Each fixed step spends or refills the budget; on exhaustion
 * it stops the run, blurs the view and plays a sound.
 */
#include "player/StaminaRun.h"

#include <algorithm>

#include "engine/render/RenderComponents.h"

namespace nr {

NR_REGISTER(StaminaRun, "GameBehaviour",
    NR_FIELD(PlayerCamera), NR_FIELD(SaundEffect), NR_FIELD(Zvuk), NR_FIELD(RunningTime), NR_FIELD(RestRate),
    NR_FIELD(RunThreshold), NR_PROP("availableRunTime", budget), NR_PROP("CanStart_Run", canRun),
    NR_OP(TestCoroutine))

void StaminaRun::awake() {
    Player = Ref<EventHub>(EventHub::find(object().scene()));
    availableRunTime = RunningTime;
}

void StaminaRun::onEnable() {
    if (EventHub* h = Player.get()) h->addListener(this);
}

void StaminaRun::onDisable() {
    if (EventHub* h = Player.get()) h->removeListener(this);
}

bool StaminaRun::canStart(const Activity& a) { return std::string_view(a.name()) != "Run" || CanStart_Run(); }

bool StaminaRun::spend(bool running, float dt) {
    if (!running) {
        // With RestRate 1 and RunThreshold 2, an emptied budget allows a new run after 2 s of
        // rest, and refilling stops at RunningTime.
        availableRunTime = std::min(availableRunTime + dt * RestRate, RunningTime);
        return false;
    }
    availableRunTime -= dt;
    if (availableRunTime > 0) return false;
    availableRunTime = 0;
    return true;
}

void StaminaRun::fixedUpdate() {
    EventHub* h = Player.get();
    if (!h) return;
    RunActivity* run = h->run();
    bool running = run && run->active();
    if (!spend(running, deltaTime())) return;
    // A run the kit refuses to stop stays on at 0, and this repeats next step.
    run->tryStop();
    exhausted();
}

void StaminaRun::exhausted() {
    switchComponents<BlurEffect>(PlayerCamera, true);
    startSound(SaundEffect, Zvuk);
    start("TestCoroutine", TestCoroutine());
}

Sequence StaminaRun::TestCoroutine() {
    co_await wait(RestRate);
    // A second exhaustion may have started another wait; the first to end clears the blur.
    switchComponents<BlurEffect>(PlayerCamera, false);
}

}  // namespace nr
