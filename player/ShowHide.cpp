/*
 * Three operations set the active state of one target.
 */
#include "player/ShowHide.h"

namespace nr {

NR_REGISTER(ShowHide, "GameBehaviour", NR_FIELD(target), NR_OP(Show), NR_OP(Hide), NR_OP(Toggle))

void ShowHide::Show() {
    if (need(target)) target->setActive(true);
}

void ShowHide::Hide() {
    if (need(target)) target->setActive(false);
}

// Reads the state from the target itself, so changes made elsewhere count.
void ShowHide::Toggle() {
    if (need(target)) target->setActive(!target->activeSelf());
}

}  // namespace nr
