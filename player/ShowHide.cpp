#include "player/ShowHide.h"

namespace nr {

NR_REGISTER(ShowHide, "Behaviour", NR_FIELD(target), NR_OP(Show), NR_OP(Hide), NR_OP(Toggle))

void ShowHide::Show() {
    if (required(target, "target")) target->setActive(true);
}

void ShowHide::Hide() {
    if (required(target, "target")) target->setActive(false);
}

void ShowHide::Toggle() {
    if (required(target, "target")) target->setActive(!target->activeSelf());
}

}  // namespace nr
