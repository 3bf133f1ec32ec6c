/*
 * Watches the player's distance each frame and runs a capture once. update() turns this object to
 * the player and switches the noise; below 5 units it starts Teleport(), which starts Out(), which
 * loads the next scene. dclosed links them: it is true while the capture is still to come, and
 * Teleport() clears it.
 */
#include "level/SL.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(SL, "LevelBehaviour",
    NR_REQUIRED(player), NR_REQUIRED(playerTarget), NR_REQUIRED(deadSound), NR_REQUIRED(audioEnter),
    NR_REQUIRED(target), NR_REQUIRED(PlayerCamera), NR_REQUIRED(PlayerCamera2), NR_PROP("dclosed", waiting),
    NR_REQUIRED(Camera1), NR_REQUIRED(HorrorCamera), NR_REQUIRED(Freez), NR_REQUIRED(UnFreez),
    NR_REQUIRED(ElisRender), NR_REQUIRED(ElisRender1), NR_REQUIRED(Player), NR_REQUIRED(NGUI), NR_REQUIRED(Save),
    NR_OP(Teleport), NR_OP(Out))

void SL::awake() {
    myTransform = &object();
    hide(ElisRender);
    hide(ElisRender1);
}

void SL::noiseOn(const Ref<Camera>& cam, bool on) {
    if (!need(cam)) return;
    // get() tests for at least one effect; forEach() below then switches every one on the camera.
    if (!cam->object().get<NoiseAndScratches>()) {
        reportLacking(cam, cam->object(), "no NoiseAndScratches", "its noise skipped");
        return;
    }
    cam->object().forEach<NoiseAndScratches>([on](NoiseAndScratches& fx) { fx.setEnabled(on); });
}

void SL::update() {
    // Asked every frame; need() reports a missing field once.
    bool havePlayer = need(player);
    // player was asked for above, before this test, so that a missing playerTarget cannot
    // short-circuit its report.
    if (!need(playerTarget) || !havePlayer) return;
    // Called for its report alone; without this camera the capture still works, just without the
    // far noise.
    need(PlayerCamera2);
    object().lookAt(playerTarget->position());
    float d = distance(object().position(), player->position());
    if (d > 5 && PlayerCamera2) noiseOn(PlayerCamera2, true);
    // Both tests are strict: at 5.1 the noise goes on, at 4.9 the capture starts, and at exactly 5
    // neither happens.
    if (dclosed && d < 5) {
        if (PlayerCamera2) noiseOn(PlayerCamera2, false);
        show(ElisRender);
        show(ElisRender1);
        start("Teleport", Teleport());
    }
}

Sequence SL::Teleport() {
    show(Freez);
    switchComponent(Camera1, false);
    show(HorrorCamera);
    // Must come before the first wait; otherwise later frames would still pass the test in
    // update() and start the capture again.
    dclosed = false;
    // Teleport() is also an operation, so it cannot count on the checks made in update().
    if (playerTarget) object().lookAt(playerTarget->position());
    noiseOn(PlayerCamera, true);
    if (PlayerCamera)
        for (auto* fx : PlayerCamera->object().getAll<NoiseAndScratches>()) {
            fx->grainIntensityMin = 0.5f;
            fx->grainIntensityMax = 1.0f;
        }
    playSound(audioEnter, deadSound, 1.0f);
    if (need(target)) object().setPosition(target->position());
    co_await wait(4);
    darkenScreen(0.5f);
    // 4 s and these 2 s, then 1 s in Out(), make the 7 s before the load.
    co_await wait(2);
    start("Out", Out());
}

Sequence SL::Out() {
    hide(ElisRender);
    hide(ElisRender1);
    show(Save);
    show(UnFreez);
    co_await wait(1);
    destroyObject(Player);
    destroyObject(NGUI);
    loadScene("Load5");
}

}  // namespace nr
