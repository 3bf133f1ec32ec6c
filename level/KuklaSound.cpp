#include "level/KuklaSound.h"

namespace nr {

NR_REGISTER(KuklaSound, "LevelBehaviour",
    NR_FIELD(sounds), NR_FIELD(interval), NR_FIELD(volume),
    NR_PROP("played", played))

// Scene data cannot place a component switched off, so the doll starts silent by itself.
void KuklaSound::awake() { setEnabled(false); }

void KuklaSound::onEnable() {
    if (sounds.empty()) return;
    start("Steps", Steps());
}

Sequence KuklaSound::Steps() {
    // A zero or negative beat would spin every frame; hold it to one sound a frame at most.
    float beat = interval > 0.05f ? interval : 0.05f;
    for (;;) {
        ObjectRef self(&object());
        playSound(self, sounds[size_t(played_) % sounds.size()], volume);
        ++played_;
        co_await wait(beat);
    }
}

}  // namespace nr
