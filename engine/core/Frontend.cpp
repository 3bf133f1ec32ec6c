/*
 * Holds one process-wide frontend entry point; registering again replaces the earlier one.
 */
#include "engine/core/Frontend.h"

namespace nr {

static FrontendMain gFrontend = nullptr;

void registerFrontend(FrontendMain fn) { gFrontend = fn; }
FrontendMain frontend() { return gFrontend; }

}  // namespace nr
