#include "flow/ContinueLoad.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(ContinueLoad, "GameBehaviour", NR_FIELD(UnknownLevel))

// Story position -> the scene that reopens it. "Level1" is reached through its loading scene.
static constexpr const char* kRoute[13] = {
    nullptr, "Intro", "Load1", "Level2", "Level3", "Level4", "Level5",
    "Level6", "Level7", "Level8", "Level9", "Level10", "Level11",
};

const char* ContinueLoad::sceneFor(int level) { return level >= 1 && level <= 12 ? kRoute[level] : nullptr; }

void ContinueLoad::onStart() { start("run", run()); }

Sequence ContinueLoad::run() {
    // The position is read again for every test, as the store may change while a load runs.
    bool matched = false;
    for (int level = 1; level <= 12; ++level) {
        if (prefs().getInt(save::Level) != level) continue;
        matched = true;
        co_await wait(1);
        auto load = loadSceneAsync(kRoute[level]);
        darkenScreen(0.5f);
        co_await load;
    }
    if (!matched && UnknownLevel.isAssigned()) show(UnknownLevel);
}

}  // namespace nr
