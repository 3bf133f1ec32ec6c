/*
 * Starts the same clip on three objects within one onStart() call, so they begin together.
 */
#include "monsters/MMAnimL7.h"

namespace nr {

NR_REGISTER(MMAnimL7, "LevelBehaviour",
    NR_REQUIRED(Maniken), NR_REQUIRED(Maniken1), NR_REQUIRED(Maniken2), NR_REQUIRED(ManikenAnim))

void MMAnimL7::onStart() {
    playClip(Maniken, ManikenAnim);
    playClip(Maniken1, ManikenAnim);
    playClip(Maniken2, ManikenAnim);
}

}  // namespace nr
