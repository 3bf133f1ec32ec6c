/*
 * Starts the darkening and swaps the door for the exit in the same call, without waiting for the
 * fade.
 */
#include "level/PicapLewelWin.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(PicapLewelWin, "LevelBehaviour",
    NR_REQUIRED(LevelWin), NR_REQUIRED(DoorObject),
    NR_OP(Picap))

void PicapLewelWin::Picap() {
    darkenScreen(0.5f);
    show(LevelWin);
    hide(DoorObject);
}

}  // namespace nr
