#pragma once
// Binds the back key to an operation of the scene's own: sends TargetMessage to Target.
#include <string>

#include "game/GameBehaviour.h"

namespace nr {

class BackHardAndroid : public GameBehaviour {
    NR_TYPE(BackHardAndroid)
public:
    ObjectRef Target;
    std::string TargetMessage;  // operation name; empty sends nothing
    void update() override;
private:
    void Back();
};

}  // namespace nr
