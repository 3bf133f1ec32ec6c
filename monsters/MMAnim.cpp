/*
 * Starts one clip on one object in onStart() and does nothing afterwards.
 */
#include "monsters/MMAnim.h"

namespace nr {

NR_REGISTER(MMAnim, "LevelBehaviour", NR_REQUIRED(Maniken), NR_REQUIRED(ManikenAnim))

void MMAnim::onStart() { playClip(Maniken, ManikenAnim); }

}  // namespace nr
