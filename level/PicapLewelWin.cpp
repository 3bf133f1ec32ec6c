#include "level/PicapLewelWin.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(PicapLewelWin, "LevelBehaviour",
    NR_REQUIRED(LevelWin), NR_REQUIRED(DoorObject),
    NR_OP(Picap))

void PicapLewelWin::Picap() {
    FadeInOut::darken(0.5f);
    show(LV(LevelWin));
    hide(LV(DoorObject));
}

}  // namespace nr
