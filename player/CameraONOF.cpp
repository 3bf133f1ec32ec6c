/*
 * Toggles a view through two mirrored sequences: darken, swap the objects after 1 s, clear after
 * another 0.5 s. The flag dclosed chooses the sequence and flips only just before the clearing, so
 * a second press within those 1.5 s runs the same direction again rather than reversing it.
 */
#include "player/CameraONOF.h"

#include "engine/render/RenderComponents.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(CameraONOF, "GameBehaviour",
    NR_FIELD(Sound), NR_FIELD(Point), NR_FIELD(Camera1), NR_FIELD(Camera2), NR_FIELD(Camera3),
    NR_FIELD(Camera4), NR_FIELD(CameraOnSaund), NR_FIELD(CameraOffSaund), NR_FIELD(PlayerCamera),
    NR_FIELD(CameraPlay), NR_FIELD(CameraStop), NR_PROP("dclosed", dclosedFlag),
    NR_OP(CameraONOFF), NR_OP(OnCamera), NR_OP(OffCamera))

void CameraONOF::CameraONOFF() {
    // A press during a toggle starts a second one; both run side by side, as the level expects.
    if (dclosed) start("OnCamera", OnCamera());
    else start("OffCamera", OffCamera());
}

Sequence CameraONOF::OnCamera() {
    playSound(Sound, CameraOnSaund, 0.5f);
    darkenScreen(0.5f);
    co_await wait(1);
    // The swap comes a second after the darkening begins, so that it is not seen happening.
    showView(true);
    co_await wait(0.5f);
    dclosed = false;
    clearScreen(0.5f);
}

Sequence CameraONOF::OffCamera() {
    playSound(Sound, CameraOffSaund, 0.5f);
    darkenScreen(0.5f);
    co_await wait(1);
    showView(false);
    co_await wait(0.5f);
    dclosed = true;
    clearScreen(0.5f);
}

void CameraONOF::showView(bool on) {
    if (CameraPlay) CameraPlay->setActive(on);
    if (CameraStop) CameraStop->setActive(!on);
    for (ObjectRef* o : {&Camera1, &Camera2, &Camera3, &Camera4, &Point})
        if (*o) (*o)->setActive(on);
    // Night vision and colour grading are kept opposite, so the player's camera has one look or
    // the other.
    switchComponents<NightVision>(PlayerCamera, on);
    switchComponents<ColorGrading>(PlayerCamera, !on);
}

}  // namespace nr
