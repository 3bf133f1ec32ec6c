#pragma once
// Puts its object and its direct children on layer 8 and tags the children "Player", so that what
// follows the player's trail finds them.
#include "game/GameBehaviour.h"

namespace nr {

class BreadCrumbsHelper : public GameBehaviour {
    NR_TYPE(BreadCrumbsHelper)
public:
    static constexpr int kLayer = 8;
    void onStart() override;
};

}  // namespace nr
