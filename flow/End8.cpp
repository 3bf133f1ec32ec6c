/*
 * Runs two sequences in a row: Up shows Pachka and holds for a fixed time, then Load fades, saves
 * and changes scene.
 */
#include "flow/End8.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(End8, "GameBehaviour", NR_REQUIRED(Pachka), NR_REQUIRED(SaveCamera), NR_REQUIRED(Player), NR_REQUIRED(NGUI),
            NR_OP(Up), NR_OP(Load))

void End8::onStart() { start("Up", Up()); }

Sequence End8::Up() {
    setShown(Pachka, true);
    co_await wait(8);
    start("Load", Load());
}

Sequence End8::Load() {
    darkenScreen(0.3f);
    // Comes before the wait and the load, so the save is triggered while this scene is still up.
    setShown(SaveCamera, true);
    co_await wait(2);
    auto load = loadSceneAsync("Load9");
    // The load has already been requested when these two are destroyed; the sequence then waits
    // for it.
    if (need(Player)) destroy(Player.get());
    if (need(NGUI)) destroy(NGUI.get());
    co_await load;
}

}  // namespace nr
