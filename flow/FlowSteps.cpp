/*
 * Plays a clip only when both the source and the clip are set.
 */
#include "flow/FlowSteps.h"

namespace nr {

void playButtonSound(const Ref<AudioSource>& source, const AssetRef<AudioClip>& clip) {
    if (AudioSource* s = source.get(); s && clip) s->setClipAndPlayOnce(clip, 1);
}

}  // namespace nr
