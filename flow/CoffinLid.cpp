#include "flow/CoffinLid.h"

#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(CoffinLid, "Behaviour", NR_FIELD(Open), NR_FIELD(Closed), NR_OP(Shut))

void CoffinLid::Shut() {
    showObject(Open, false);
    showObject(Closed, true);
}

}  // namespace nr
