/*
 * Reads and changes one value of the shared audio mix, picked by `which`. Both buttons go through
 * step(), which rounds, clamps, stores and shows the value. No copy is kept here: volume() asks
 * the mix each time.
 */
#include "flow/VolumeSetting.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMix.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace nr {

NR_REGISTER(VolumeSetting, "GameBehaviour", NR_FIELD(which), NR_FIELD(valueLabel), NR_OP(Louder), NR_OP(Quieter), NR_OP(Refresh),
            NR_PROP("volume", volume))

void VolumeSetting::onStart() {
    // With an unknown name the label stays untouched, volume() gives 0 and step() does nothing.
    if (!audioMix().setting(which)) {
        log().warn("[{}] VolumeSetting.which is \"{}\"; write master, effects or ambience", object().path(), which);
        return;
    }
    audioMix().load(prefs());
    showValue();
}

float VolumeSetting::volume() const {
    const float* v = audioMix().setting(which);
    return v ? *v : 0;
}

void VolumeSetting::Louder() { step(1); }
void VolumeSetting::Quieter() { step(-1); }

// From 0.7, Louder gives 7 + 1 = 8 and so 0.8; from 1.0 it gives 11, clamped to 10.
void VolumeSetting::step(int tenths) {
    float* v = audioMix().setting(which);
    if (!v) return;
    // Whole tenths, so ten presses always reach silence or full volume exactly.
    int now = int(std::lround(*v * 10));
    *v = float(std::clamp(now + tenths, 0, 10)) / 10.0f;
    prefs().setFloat(AudioMix::keyOf(which), *v);
    showValue();
}

void VolumeSetting::showValue() {
    if (UILabel* l = valueLabel.get()) l->text = std::to_string(int(std::lround(volume() * 100))) + " %";
}

}  // namespace nr
