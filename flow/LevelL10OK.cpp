#include "flow/LevelL10OK.h"

#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(LevelL10OK, "Behaviour", NR_REQUIRED(NextLevel), NR_OP(Picap))

void LevelL10OK::Picap() {
    FadeInOut::darken(0.5f);
    if (required(NextLevel, "NextLevel")) NextLevel->setActive(true);
}

}  // namespace nr
