#include "flow/FlowSteps.h"

namespace nr {

void playButtonSound(const Ref<AudioSource>& source, const AssetRef<AudioClip>& clip) {
    AudioSource* s = source.get();
    if (!s || !clip) return;
    s->setClip(clip);
    s->playOneShot(clip, 1);
}

}  // namespace nr
