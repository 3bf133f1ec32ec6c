/*
 * Shows three cameras one after another from a single sequence begun in onStart(); the changes
 * fall at 5 s and 8 s.
 */
#include "level/Test.h"

namespace nr {

NR_REGISTER(Test, "LevelBehaviour", NR_REQUIRED(Camera1), NR_REQUIRED(Camera2), NR_REQUIRED(Camera3), NR_OP(cam1))

void Test::onStart() { start("cam1", cam1()); }

Sequence Test::cam1() {
    show(Camera1);
    co_await wait(5);
    hide(Camera1);
    show(Camera2);
    co_await wait(3);
    hide(Camera2);
    show(Camera3);
    // Nothing follows this wait, so Camera3 stays shown.
    co_await wait(5);
}

}  // namespace nr
