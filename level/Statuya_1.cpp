/*
 * One call to Picap() shows the statue and hides the other two objects.
 */
#include "level/Statuya_1.h"

namespace nr {

NR_REGISTER(Statuya_1, "LevelBehaviour",
    NR_REQUIRED(Statuya), NR_REQUIRED(DoorClose), NR_REQUIRED(thiObject),
    NR_OP(Picap))

void Statuya_1::Picap() {
    show(Statuya);
    hide(DoorClose);
    hide(thiObject);
}

}  // namespace nr
