#include "flow/GlobalSettingsG.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"
#include "flow/QualityTable.h"

namespace nr {

NR_REGISTER(GlobalSettingsG, "GameBehaviour", NR_FIELD(PlayerCamera), NR_FIELD(Ultra), NR_FIELD(High), NR_OP(LowGet),
            NR_OP(MediumGet), NR_OP(HighGet), NR_OP(UltrahGet))

void GlobalSettingsG::awake() {
    // Worst first; a value the table does not name (0 when never chosen) keeps the scene as built.
    for (int seting = 4; seting >= 1; --seting)
        if (prefs().getInt(save::Quality) == seting) apply(seting);
}

void GlobalSettingsG::LowGet() { apply(4); }
void GlobalSettingsG::MediumGet() { apply(4); }  // Medium content is the Low content
void GlobalSettingsG::HighGet() { apply(2); }
void GlobalSettingsG::UltrahGet() { apply(1); }

void GlobalSettingsG::apply(int seting) {
    const QualityRow* row = qualityRow(seting);
    // A level without quality-dependent content leaves Ultra and High empty; that is no fault.
    if (Ultra.isAssigned()) setShown(Ultra, row->ultraShown);
    if (High.isAssigned()) setShown(High, row->highShown);
    switchComponents<BloomEffect>(PlayerCamera, row->bloom);
}

}  // namespace nr
