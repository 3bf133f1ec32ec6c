/*
 * Looks for the stored quality among 1 to 4 and selects that row's button; other values change
 * nothing.
 */
#include "flow/QallitySet.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"

namespace nr {

NR_REGISTER(QallitySet, "QualityLooks")

void QallitySet::onStart() {
    for (int seting = 1; seting <= 4; ++seting)
        if (prefs().getInt(save::Quality) == seting) selectLook(qualityRow(seting)->button);
}

}  // namespace nr
