#pragma once
// The "Continue" scene: reopens the story scene that the saved story position names.
#include "game/GameBehaviour.h"

namespace nr {

class ContinueLoad : public GameBehaviour {
    NR_TYPE(ContinueLoad)
public:
    // Shown when the saved story position is none this build reopens (a save written by a newer
    // version): without it the player would wait on this loading screen for good. Unset, nothing.
    ObjectRef UnknownLevel;

    void onStart() override;
    Sequence run();
    // The scene a story position reopens; null outside 1..12.
    static const char* sceneFor(int level);
};

}  // namespace nr
