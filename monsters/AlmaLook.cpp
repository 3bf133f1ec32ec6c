/*
 * Starts one timed sequence that waits and then enables the Look components on Alma.
 */
#include "monsters/AlmaLook.h"

#include "player/Look.h"

namespace nr {

NR_REGISTER(AlmaLook, "LevelBehaviour", NR_REQUIRED(Alma), NR_OP(Alma1))

void AlmaLook::onStart() { start("Alma1", Alma1()); }

Sequence AlmaLook::Alma1() {
    co_await wait(10);
    switchComponents<Look>(Alma, true);
}

}  // namespace nr
