/*
 * Keeps the one set of volume settings that audioMix() shares with its callers, filled from the
 * preference store by load and reached by short names through setting and keyOf.
 */
#include "engine/audio/AudioMix.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Prefs.h"

namespace nr {

AudioMix& audioMix() {
    static AudioMix mix;
    return mix;
}

float* AudioMix::setting(std::string_view which) {
    if (which == "master") return &master;
    if (which == "effects") return &effects;
    if (which == "ambience") return &ambience;
    return nullptr;
}

const char* AudioMix::keyOf(std::string_view which) {
    if (which == "master") return kMasterKey;
    if (which == "effects") return kEffectsKey;
    if (which == "ambience") return kAmbienceKey;
    return nullptr;
}

void AudioMix::load(const Prefs& prefs) {
    auto read = [&](const char* key) {
        if (!prefs.has(key)) return 1.0f;
        float v = prefs.getFloat(key);
        // clamp would let NaN through, so non-finite values are caught first: 1.7 reads as 1, -0.2
        // as 0 and NaN as 1.
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    };
    master = read(kMasterKey);
    effects = read(kEffectsKey);
    ambience = read(kAmbienceKey);
}

}  // namespace nr
