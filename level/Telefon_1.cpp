/*
 * Shows the dialogue object, then destroys the telephone, so it can be answered once.
 */
#include "level/Telefon_1.h"

namespace nr {

NR_REGISTER(Telefon_1, "LevelBehaviour",
    NR_REQUIRED(Telefon), NR_REQUIRED(ScenDialog),
    NR_OP(picap))

void Telefon_1::picap() {
    show(ScenDialog);
    destroyObject(Telefon);
}

}  // namespace nr
