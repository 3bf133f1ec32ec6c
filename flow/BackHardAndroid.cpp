#include "flow/BackHardAndroid.h"

#include "flow/BackKey.h"

namespace nr {

NR_REGISTER(BackHardAndroid, "GameBehaviour", NR_FIELD(Target), NR_FIELD(TargetMessage))

void BackHardAndroid::update() {
    if (backKeyThisFrame()) Back();
}

void BackHardAndroid::Back() {
    // No receiver, or no operation of that name, is no error.
    if (Object* t = Target.get(); t && !TargetMessage.empty()) sendMessage(t, TargetMessage);
}

}  // namespace nr
