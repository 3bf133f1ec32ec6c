#pragma once
// Shown by the new-game button: straight into "Intro" on a first game, through the confirmation
// scene when a saved game would be overwritten.
#include "game/GameBehaviour.h"

namespace nr {

class StartLevel : public GameBehaviour {
    NR_TYPE(StartLevel)
public:
    ObjectRef Menu;  // the menu's buttons
    ObjectRef Logo;
    void onStart() override;
    Sequence StartLoad();
    Sequence StopLoad();
private:
    Sequence leaveFor(const char* scene);
};

}  // namespace nr
