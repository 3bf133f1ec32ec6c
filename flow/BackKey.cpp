/*
 * Asks the current engine's input afresh on each call and keeps no state.
 */
#include "flow/BackKey.h"

#include "engine/Engine.h"

namespace nr {

bool backKeyThisFrame() {
    const Input& in = Engine::current().input();
    return in.keyDown("escape") || in.key(key::Menu);
}

}  // namespace nr
