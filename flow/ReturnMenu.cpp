/*
 * Checks the back key on every update and loads "MainMenu" when it is pressed.
 */
#include "flow/ReturnMenu.h"

#include "flow/BackKey.h"

namespace nr {

NR_REGISTER(ReturnMenu, "GameBehaviour", NR_OP(Back))

void ReturnMenu::update() {
    if (backKeyThisFrame()) Back();
}

void ReturnMenu::Back() { loadScene("MainMenu"); }

}  // namespace nr
