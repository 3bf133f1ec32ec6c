/*
 * Starts one sequence in onStart() that waits TimeOBJ seconds and then shows OBJ.
 */
#include "level/TimeActObj.h"

namespace nr {

NR_REGISTER(TimeActObj, "LevelBehaviour",
    NR_FIELD(TimeOBJ), NR_REQUIRED(OBJ),
    NR_OP(Up))

void TimeActObj::onStart() { start("Up", Up()); }

Sequence TimeActObj::Up() {
    co_await wait(TimeOBJ);
    show(OBJ);
}

}  // namespace nr
