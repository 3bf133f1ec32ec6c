/*
 * Plays a click and swaps two views, showing the investigation page before hiding the drawing.
 */
#include "player/CloseRis.h"

namespace nr {

NR_REGISTER(CloseRis, "GameBehaviour",
    NR_REQUIRED(Rasledovanie), NR_REQUIRED(RisunokMenu), NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(TouchP))

void CloseRis::TouchP() {
    playOneShot(Sound, touchSound, 1);
    if (Rasledovanie) Rasledovanie->setActive(true);
    if (RisunokMenu) RisunokMenu->setActive(false);
}

}  // namespace nr
