#include "level/TargetM.h"

namespace nr {

NR_REGISTER(TargetM, "LevelBehaviour", NR_REQUIRED(Target), NR_FIELD(TargetMessage))

void TargetM::onStart() {
    if (!required(LV(Target))) return;
    sendMessage(Target.get(), TargetMessage);
}

}  // namespace nr
