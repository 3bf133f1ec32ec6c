#pragma once
// Shown by the continue button: hides the menu, darkens and opens the "Continue" loading scene.
#include "game/GameBehaviour.h"

namespace nr {

class ContinueLevel : public GameBehaviour {
    NR_TYPE(ContinueLevel)
public:
    ObjectRef Menu;
    ObjectRef Logo;
    void onStart() override;
    Sequence run();
};

}  // namespace nr
