/*
 * One call to Picap() shows three objects and hides two, with no wait between them and no state
 * kept here.
 */
#include "level/PicapLevel5.h"

namespace nr {

NR_REGISTER(PicapLevel5, "LevelBehaviour",
    NR_REQUIRED(CameraOBJ), NR_REQUIRED(Cnopka), NR_REQUIRED(Horror), NR_REQUIRED(Pauki), NR_REQUIRED(DoorOpen),
    NR_OP(Picap))

void PicapLevel5::Picap() {
    show(Pauki);
    show(Cnopka);
    show(Horror);
    hide(DoorOpen);
    hide(CameraOBJ);
}

}  // namespace nr
