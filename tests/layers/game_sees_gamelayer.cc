// A game folder sees the game layer and the engine: this builds.
#include "flow/FadeInOut.h"
#include "game/GameBehaviour.h"
#include "engine/physics/Physics.h"
