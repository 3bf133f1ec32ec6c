#pragma once
// The doll's own sounds. It waits switched off until the doll scare enables it, then plays its
// first sound at once and the next one every `interval` seconds, in list order, round and round,
// on the doll's audio source; the doll's walk cycle is authored to the same beat.
#include <vector>

#include "level/LevelBehaviour.h"

namespace nr {

class KuklaSound : public LevelBehaviour {
    NR_TYPE(KuklaSound)
public:
    std::vector<SoundRef> sounds;
    float interval = 0.6f;
    float volume = 0.6f;

    void awake() override;
    void onEnable() override;
    Sequence Steps();

    int played() const { return played_; }

private:
    int played_ = 0;
};

}  // namespace nr
