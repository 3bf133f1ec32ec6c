/*
 * Swaps two pictures in one step, with no wait between them.
 */
#include "flow/CoffinLid.h"


namespace nr {

NR_REGISTER(CoffinLid, "GameBehaviour", NR_FIELD(Open), NR_FIELD(Closed), NR_OP(Shut))

void CoffinLid::Shut() {
    setShown(Open, false);
    setShown(Closed, true);
}

}  // namespace nr
