/*
 * Changes scene directly on the click, with no fade or wait.
 */
#include "flow/EXIT2.h"

namespace nr {

NR_REGISTER(EXIT2, "MenuButton")

void EXIT2::OnClick() { loadScene("ExitA"); }

}  // namespace nr
