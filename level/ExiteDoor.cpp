/*
 * Offers two independent operations without shared state: Door1() trades CubBloc1 for CubBloc2 and
 * a message, Door3() trades CubOpen for WinLevel.
 */
#include "level/ExiteDoor.h"

namespace nr {

NR_REGISTER(ExiteDoor, "LevelBehaviour",
    NR_REQUIRED(CubBloc1), NR_REQUIRED(CubBloc2), NR_REQUIRED(CubOpen), NR_REQUIRED(SMSDoorClose),
    NR_REQUIRED(WinLevel),
    NR_OP(Door1), NR_OP(Door3))

void ExiteDoor::Door1() {
    hide(CubBloc1);
    show(SMSDoorClose);
    show(CubBloc2);
}

void ExiteDoor::Door3() {
    show(WinLevel);
    hide(CubOpen);
}

}  // namespace nr
