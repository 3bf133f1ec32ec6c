/*
 * Turns one stored integer into shown and hidden looks, matched to the choices by index.
 */
#include "flow/ChoiceLooks.h"

#include "engine/core/Prefs.h"

namespace nr {

NR_REGISTER(ChoiceLooks, "GameBehaviour", NR_FIELD(key), NR_FIELD(values), NR_FIELD(selected), NR_FIELD(unselected),
            NR_OP(Refresh))

void ChoiceLooks::Refresh() {
    const int current = prefs().getInt(key);
    for (size_t i = 0; i < values.size(); ++i) {
        const bool on = values[i] == current;
        // With values 1, 2, 4 and 2 stored, only index 1 is on; either list may be shorter than
        // values, and the missing entries are skipped.
        if (i < selected.size()) setShown(selected[i], on);
        if (i < unselected.size()) setShown(unselected[i], !on);
    }
}

}  // namespace nr
