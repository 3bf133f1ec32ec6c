// The game layer includes a game folder above it: this must not build.
#include "game/GameBehaviour.h"
#include "flow/FadeInOut.h"
