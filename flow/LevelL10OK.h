#pragma once
// The pickup that ends "Level10": darkens, then shows the carrier of its level win.
#include "game/GameBehaviour.h"

namespace nr {

class LevelL10OK : public GameBehaviour {
    NR_TYPE(LevelL10OK)
public:
    ObjectRef NextLevel;  // carries LevelWin10
    virtual void Picap();
};

}  // namespace nr
