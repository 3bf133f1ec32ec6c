/*
 * Flips the engine's showStats flag, stores it as 1 or 0 and shows the matching look. No copy is
 * kept here: shown() reads the engine's flag each time.
 */
#include "flow/StatsToggle.h"

#include "engine/Engine.h"
#include "engine/core/Prefs.h"
#include "game/SaveKeys.h"

namespace nr {

NR_REGISTER(StatsToggle, "GameBehaviour", NR_FIELD(onLook), NR_FIELD(offLook), NR_OP(Toggle), NR_PROP("shown", shown))

bool StatsToggle::shown() const { return engine().render().showStats; }

void StatsToggle::Toggle() {
    bool on = !engine().render().showStats;
    engine().render().showStats = on;
    prefs().setInt(save::FrameStatistics, on ? 1 : 0);
    showState();
}

void StatsToggle::showState() {
    setShown(onLook, shown());
    setShown(offLook, !shown());
}

}  // namespace nr
