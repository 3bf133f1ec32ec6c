/*
 * Polls the back key every frame and changes scene through Back, which is also a registered
 * operation.
 */
#include "flow/ExitAndroidGame.h"

#include "flow/BackKey.h"

namespace nr {

NR_REGISTER(ExitAndroidGame, "GameBehaviour", NR_OP(Back))

void ExitAndroidGame::update() {
    if (backKeyThisFrame()) Back();
}

void ExitAndroidGame::Back() { loadScene("ExitA"); }

}  // namespace nr
