// The core layer includes the scene layer above it: this must not build.
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
