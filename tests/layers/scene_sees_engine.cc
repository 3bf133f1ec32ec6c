// The scene layer includes the engine facade above it: this must not build.
#include "engine/scene/Object.h"
#include "engine/Engine.h"
