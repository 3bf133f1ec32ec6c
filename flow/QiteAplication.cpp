/*
 * Asks the engine to quit when the button is pressed.
 */
#include "flow/QiteAplication.h"

#include "engine/Engine.h"

namespace nr {

NR_REGISTER(QiteAplication, "MenuButton")

void QiteAplication::OnClick() { engine().quit(); }

}  // namespace nr
