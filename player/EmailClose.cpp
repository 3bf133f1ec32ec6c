/*
 * Plays the closing sound at half volume, then hides the e-mail window.
 */
#include "player/EmailClose.h"

namespace nr {

NR_REGISTER(EmailClose, "GameBehaviour", NR_FIELD(Sound), NR_FIELD(SaundClose), NR_REQUIRED(Mail), NR_OP(close))

void EmailClose::close() {
    playOneShot(Sound, SaundClose, 0.5f);
    if (Mail) Mail->setActive(false);
}

}  // namespace nr
