// The core layer sees its own headers: this builds.
#include "engine/core/Log.h"
