#include "player/CloseRis.h"

namespace nr {

NR_REGISTER(CloseRis, "Behaviour",
    NR_REQUIRED(Rasledovanie), NR_REQUIRED(RisunokMenu), NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(TouchP))

void CloseRis::TouchP() {
    devices::playOneShot(Sound.get(), touchSound, 1);
    if (Rasledovanie) Rasledovanie->setActive(true);
    if (RisunokMenu) RisunokMenu->setActive(false);
}

}  // namespace nr
