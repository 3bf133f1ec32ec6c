#include "flow/ContinueLevel.h"

#include "flow/FadeInOut.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(ContinueLevel, "Behaviour", NR_FIELD(Menu), NR_FIELD(Logo))

void ContinueLevel::onStart() { start("run", run()); }

Sequence ContinueLevel::run() {
    showObject(Menu, false);
    showObject(Logo, false);
    FadeInOut::darken(0.5f);
    co_await wait(1);
    loadScene("Continue");
}

}  // namespace nr
