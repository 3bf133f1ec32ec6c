#pragma once
// The base of the level scripts (doors, films, quests, switches, effects). They trust their
// inspector fields, so the linter reports every reference they need that scene data leaves
// unset; at run time the game layer's verbs report a missing one once and skip the step.
#include "game/GameBehaviour.h"

namespace nr {

class LevelBehaviour : public GameBehaviour {
    NR_TYPE(LevelBehaviour)
};

}  // namespace nr
