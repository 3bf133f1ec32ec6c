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
    hide(LV(ElisRender));
    hide(LV(ElisRender1));
}

void SL::noiseOn(const Ref<Camera>& cam, const char* field, bool on) {
    if (!required(cam, field)) return;
    if (!cam->object().get<NoiseAndScratches>()) {
        missingComponent(cam->object(), field, "no NoiseAndScratches", "its noise skipped");
        return;
    }
    for (auto* fx : cam->object().getAll<NoiseAndScratches>()) fx->setEnabled(on);
}

void SL::update() {
    // Asked every frame: a missing player is reported once, not sixty times a second.
    if (!player || !playerTarget) {
        if (!reportedPlayer_) {
            required(LV(player));
            required(LV(playerTarget));
        }
        reportedPlayer_ = true;
        return;
    }
    if (!PlayerCamera2 && !reportedNoise_) {
        required(LV(PlayerCamera2));
        reportedNoise_ = true;
    }
    object().lookAt(playerTarget->position());
    float d = distance(object().position(), player->position());
    if (d > 5 && PlayerCamera2) noiseOn(LV(PlayerCamera2), true);
    if (dclosed && d < 5) {
        if (PlayerCamera2) noiseOn(LV(PlayerCamera2), false);
        show(LV(ElisRender));
        show(LV(ElisRender1));
        start("Teleport", Teleport());
    }
}

Sequence SL::Teleport() {
    show(LV(Freez));
    cameraOn(LV(Camera1), false);
    show(LV(HorrorCamera));
    dclosed = false;
    if (playerTarget) object().lookAt(playerTarget->position());
    noiseOn(LV(PlayerCamera), true);
    if (PlayerCamera)
        for (auto* fx : PlayerCamera->object().getAll<NoiseAndScratches>()) {
            fx->grainIntensityMin = 0.5f;
            fx->grainIntensityMax = 1.0f;
        }
    playSound(LV(audioEnter), LV(deadSound), 1.0f);
    if (required(LV(target))) object().setPosition(target->position());
    co_await wait(4);
    FadeInOut::darken(0.5f);
    co_await wait(2);
    start("Out", Out());
}

Sequence SL::Out() {
    hide(LV(ElisRender));
    hide(LV(ElisRender1));
    show(LV(Save));
    show(LV(UnFreez));
    co_await wait(1);
    destroyObject(LV(Player));
    destroyObject(LV(NGUI));
    loadScene("Load5");
}

}  // namespace nr
