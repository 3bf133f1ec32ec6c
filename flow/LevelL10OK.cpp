/*
 * Starts the fade, then activates NextLevel; the sequence that changes scene runs from there.
 */
#include "flow/LevelL10OK.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(LevelL10OK, "GameBehaviour", NR_REQUIRED(NextLevel), NR_OP(Picap))

void LevelL10OK::Picap() {
    darkenScreen(0.5f);
    if (need(NextLevel)) NextLevel->setActive(true);
}

}  // namespace nr
