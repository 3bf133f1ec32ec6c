#include "player/EmailClose.h"

namespace nr {

NR_REGISTER(EmailClose, "Behaviour", NR_FIELD(Sound), NR_FIELD(SaundClose), NR_REQUIRED(Mail), NR_OP(close))

void EmailClose::close() {
    devices::playOneShot(devices::sourceOn(Sound), SaundClose, 0.5f);
    if (Mail) Mail->setActive(false);
}

}  // namespace nr
