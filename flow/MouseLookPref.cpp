/*
 * Copies one row of the sensitivity table to the player's TouchLook: the stored row at scene
 * start, or the one a button picks. Both paths go through apply(), and only the buttons write the
 * store.
 */
#include "flow/MouseLookPref.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"
#include "engine/kit/TouchLook.h"

namespace nr {

NR_REGISTER(MouseLookPref, "GameBehaviour", NR_FIELD(Player), NR_OP(Low), NR_OP(Medium), NR_OP(Hight),
            NR_PROP("horizontal", horizontal), NR_PROP("vertical", vertical))

void MouseLookPref::onStart() {
    // A stored value outside 0 to 2 matches no row and leaves the control as it was.
    for (const SensitivityRow& row : kSensitivities)
        if (prefs().getInt(save::Sensitivity) == row.sen) apply(row);
}

void MouseLookPref::Low() {
    apply(kSensitivities[0]);
    prefs().setInt(save::Sensitivity, 0);
}

void MouseLookPref::Medium() {
    apply(kSensitivities[1]);
    prefs().setInt(save::Sensitivity, 1);
}

void MouseLookPref::Hight() {
    apply(kSensitivities[2]);
    prefs().setInt(save::Sensitivity, 2);
}

void MouseLookPref::apply(const SensitivityRow& row) {
    // Set before the lookup, so the getters report the row even when no TouchLook is found.
    horizontal_ = row.horizontal;
    vertical_ = row.vertical;
    Object* p = Player.get();
    TouchLook* look = p ? p->getInChildren<TouchLook>(true) : nullptr;
    if (!look) return;
    look->rotationSensitivityX = row.horizontal;
    look->rotationSensitivityY = row.vertical;
}

}  // namespace nr
