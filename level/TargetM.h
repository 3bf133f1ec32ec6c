#pragma once
// Sends one message by name to an object as its own object appears; no receiver is no error.
#include <string>

#include "level/LevelBehaviour.h"

namespace nr {

class TargetM : public LevelBehaviour {
    NR_TYPE(TargetM)
public:
    ObjectRef Target;
    std::string TargetMessage;

    void onStart() override;
};

}  // namespace nr
