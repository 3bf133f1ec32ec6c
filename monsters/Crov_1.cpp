/*
 * Starts a single timed sequence that waits and then shows Crov.
 */
#include "monsters/Crov_1.h"

namespace nr {

NR_REGISTER(Crov_1, "LevelBehaviour", NR_REQUIRED(Crov), NR_OP(Up))

void Crov_1::onStart() { start("Up", Up()); }

Sequence Crov_1::Up() {
    co_await wait(3);
    show(Crov);
}

}  // namespace nr
