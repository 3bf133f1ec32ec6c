#pragma once
// The coffin of the game-over scene as the player sees it: its closing clip ends with the event
// "Shut", which swaps the open picture for the closed one.
#include "game/GameBehaviour.h"

namespace nr {

class CoffinLid : public GameBehaviour {
    NR_TYPE(CoffinLid)
public:
    ObjectRef Open;    // shown while the lid is off
    ObjectRef Closed;  // shown once it is shut
    void Shut();
};

}  // namespace nr
