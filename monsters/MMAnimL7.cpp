#include "monsters/MMAnimL7.h"

namespace nr {

NR_REGISTER(MMAnimL7, "LevelBehaviour",
    NR_REQUIRED(Maniken), NR_REQUIRED(Maniken1), NR_REQUIRED(Maniken2), NR_REQUIRED(ManikenAnim))

void MMAnimL7::onStart() {
    playClip(LV(Maniken), LV(ManikenAnim));
    playClip(LV(Maniken1), LV(ManikenAnim));
    playClip(LV(Maniken2), LV(ManikenAnim));
}

}  // namespace nr
