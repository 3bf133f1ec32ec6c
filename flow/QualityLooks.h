#pragma once
// The eight objects of the four quality buttons: each button's selected and unselected look.
// Shared by the buttons themselves and by QallitySet, which restores them as a scene starts.
#include "game/GameBehaviour.h"
#include "flow/QualityTable.h"

namespace nr {

class QualityLooks : public GameBehaviour {
    NR_TYPE(QualityLooks)
public:
    ObjectRef LOWON, MediumON, HIGHON, ULTRAON;        // selected looks
    ObjectRef LOWOFF, MediumOFF, HIGHONOFF, ULTRAOFF;  // unselected looks
protected:
    // Selected look of `button` shown, the other three hidden; its unselected look hidden, the other
    // three shown; in the order LOWON, MediumON, HIGHON, ULTRAON, LOWOFF, MediumOFF, HIGHONOFF, ULTRAOFF.
    void selectLook(int button);
};

}  // namespace nr
