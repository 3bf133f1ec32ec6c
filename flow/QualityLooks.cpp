/*
 * Shows one quality button as selected and the others as unselected.
 */
#include "flow/QualityLooks.h"


namespace nr {

NR_REGISTER_BASE(QualityLooks, "GameBehaviour", NR_FIELD(LOWON), NR_FIELD(MediumON), NR_FIELD(HIGHON), NR_FIELD(ULTRAON),
                 NR_FIELD(LOWOFF), NR_FIELD(MediumOFF), NR_FIELD(HIGHONOFF), NR_FIELD(ULTRAOFF))

void QualityLooks::selectLook(int button) {
    // The order must match QualityRow's button numbers: 2 shows HIGHON and hides HIGHONOFF.
    const ObjectRef* on[4] = {&LOWON, &MediumON, &HIGHON, &ULTRAON};
    const ObjectRef* off[4] = {&LOWOFF, &MediumOFF, &HIGHONOFF, &ULTRAOFF};
    for (int i = 0; i < 4; ++i) setShown(*on[i], i == button);
    for (int i = 0; i < 4; ++i) setShown(*off[i], i != button);
}

}  // namespace nr
