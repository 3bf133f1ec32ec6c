/*
 * Plays the ending as two chained sequences. onStart() swaps the level's sound for the ending's,
 * Up() turns on the tape effect and noise a second later, and Load() then darkens the screen and
 * opens "END".
 */
#include "flow/TheEndL11.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(TheEndL11, "GameBehaviour", NR_FIELD(Player), NR_FIELD(NGUI), NR_REQUIRED(Camera1), NR_REQUIRED(SHUM),
            NR_REQUIRED(GlobalSaund), NR_REQUIRED(ENDSaund), NR_REQUIRED(Pause), NR_OP(Up), NR_OP(Load))

void TheEndL11::onStart() {
    setShown(Pause, false);
    setShown(GlobalSaund, false);
    setShown(ENDSaund, true);
    start("Up", Up());
}

Sequence TheEndL11::Up() {
    co_await wait(1);
    switchComponents<TapeDistortion>(Camera1, true);
    setShown(SHUM, true);
    start("Load", Load());
}

Sequence TheEndL11::Load() {
    // At 0.1 opacity per second, the five-second wait adds about 0.5.
    darkenScreen(0.1f);
    co_await wait(5);
    co_await loadSceneAsync("END");
}

}  // namespace nr
