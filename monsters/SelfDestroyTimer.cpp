/*
 * Adds up step time and destroys its own object once the sum exceeds `lifetime`.
 */
#include "monsters/SelfDestroyTimer.h"

namespace nr {

NR_REGISTER(SelfDestroyTimer, "GameBehaviour", NR_FIELD(lifetime), NR_PROP("count", count))

void SelfDestroyTimer::fixedUpdate() {
    count_ += deltaTime();
    if (count_ > lifetime && !fired_) {
        fired_ = true;
        destroy(&object());
    }
}

}  // namespace nr
