/*
 * Spawns woron unrotated at glowstickPlace as the scene starts, then hides Alise after a wait,
 * even if the spawn was skipped.
 */
#include "level/Instante.h"

namespace nr {

NR_REGISTER(Instante, "LevelBehaviour", NR_REQUIRED(glowstickPlace), NR_REQUIRED(woron), NR_REQUIRED(Alise), NR_OP(Open))

void Instante::onStart() { start("Open", Open()); }

Sequence Instante::Open() {
    if (need(glowstickPlace) && need(woron))
        instantiate(woron, glowstickPlace->position(), Quat::identity());
    co_await wait(0.5f);
    hide(Alise);
}

}  // namespace nr
