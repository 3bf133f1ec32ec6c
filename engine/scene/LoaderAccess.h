#pragma once
// The raw flags the scene loader fills before a scene is live, and that the registry's base
// "enabled" field reads and writes. setActive() and setEnabled() run hooks; a scene that is being
// built must not, so the loader writes the flags and the scene runs the hooks once it goes live.
#include "engine/scene/Object.h"

namespace nr {

struct LoaderAccess {
    static bool& enabledFlag(Component& c) { return c.enabled_; }
    static void setActiveSelf(Object& o, bool on) { o.activeSelf_ = on; }
};

}  // namespace nr
