/*
 * Passes a tap on to the derived button's OnClick, unless a UIButton on the object delivers the
 * press.
 */
#include "flow/MenuButton.h"

#include "engine/ui/Widgets.h"

namespace nr {

NR_REGISTER(MenuButton, "GameBehaviour", NR_OP(OnClick))

bool MenuButton::pressedByWidget(const Object& o) { return o.get<UIButton>() != nullptr; }

void MenuButton::onTap() {
    if (!pressedByWidget(object())) OnClick();
}

}  // namespace nr
