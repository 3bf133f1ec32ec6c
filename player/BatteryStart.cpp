/*
 * Picks the battery up at start, once the base has made it.
 */
#include "player/BatteryStart.h"

namespace nr {

NR_REGISTER(BatteryStart, "BatteryHolder")

void BatteryStart::onStart() {
    BatteryHolder::onStart();
    PickUp();
}

}  // namespace nr
