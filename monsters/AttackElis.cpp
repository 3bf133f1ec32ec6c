/*
 * Runs one timed sequence from the start and leaves its ending to the virtual lastStep, where the
 * two classes differ. Both endings switch the noise off again.
 */
#include "monsters/AttackElis.h"

#include "engine/render/RenderComponents.h"

namespace nr {

NR_REGISTER(AttackElis, "LevelBehaviour", NR_REQUIRED(PlayerCamera), NR_REQUIRED(ElisOBJ), NR_OP(Elis))
NR_REGISTER(AttackElis7, "AttackElis", NR_REQUIRED(NextLevel))

void AttackElis::onStart() { start("Elis", Elis()); }

// Without the camera or its effect this returns early, and the rest of the attack goes on.
void AttackElis::noise(bool on) {
    if (!need(PlayerCamera)) return;
    auto* fx = PlayerCamera->get<NoiseAndScratches>();
    if (!fx) {
        reportLacking(PlayerCamera, *PlayerCamera, "no NoiseAndScratches", "its noise skipped");
        return;
    }
    fx->setEnabled(on);
    if (on) {
        fx->grainIntensityMin = 0.5f;
        fx->grainIntensityMax = 1.0f;
    }
}

Sequence AttackElis::Elis() {
    noise(true);
    show(ElisOBJ);
    co_await wait(2);
    darkenScreen(0.5f);
    co_await wait(1);
    // The waits add up: she is hidden 3 s in, and lastStep follows at 3.5 s.
    hide(ElisOBJ);
    co_await wait(0.5f);
    lastStep();
}

void AttackElis::lastStep() {
    clearScreen(0.5f);
    noise(false);
}

void AttackElis7::lastStep() {
    noise(false);
    show(NextLevel);  // the fader stays dark
}

}  // namespace nr
