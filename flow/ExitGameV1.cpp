/*
 * A click asks the engine to quit directly, with no fade first.
 */
#include "flow/ExitGameV1.h"

#include "engine/Engine.h"

namespace nr {

NR_REGISTER(ExitGameV1, "MenuButton")

void ExitGameV1::OnClick() { engine().quit(); }

}  // namespace nr
