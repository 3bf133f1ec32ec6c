// The game's sounds on a phone's own speaker, which plays little below 300 Hz: every generated
// effect and ambience must keep a fair part of its energy above that (so the dread does not
// vanish without headphones), at a level that is heard; and the ambience loops must be long
// enough not to be heard repeating.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"

namespace nr {
namespace {

// RBJ high-pass biquad; two in a row with these Qs make a 4th-order Butterworth.
struct HighPass {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    HighPass(double f, double q, double rate) {
        double w = 2 * M_PI * f / rate, al = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + al;
        b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0, a1 = -2 * c / a0, a2 = (1 - al) / a0;
    }
    double operator()(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

struct Measure {
    double shareAbove = 0;  // of the energy above 20 Hz, the part above 300 Hz
    double dbAbove = -200;  // level of what lies above 300 Hz, dB below full scale
};

Measure measure(const PcmData& pcm) {
    HighPass dc1(20, 0.541, pcm.sampleRate), dc2(20, 1.307, pcm.sampleRate);
    HighPass hp1(300, 0.541, pcm.sampleRate), hp2(300, 1.307, pcm.sampleRate);
    double all = 0, above = 0;
    for (size_t i = 0; i < pcm.frames(); ++i) {
        double x = pcm.samples[i * pcm.channels] / 32768.0;
        double a = dc2(dc1(x)), h = hp2(hp1(x));
        all += a * a, above += h * h;
    }
    Measure m;
    if (all <= 0) return m;
    m.shareAbove = above / all;
    m.dbAbove = 10 * std::log10(above / double(pcm.frames()) + 1e-20);
    return m;
}

TEST(SoundSpectrum, EverySoundCarriesOnAPhoneSpeaker) {
    const std::string dir = std::string(NR_SOURCE_DIR) + "/data/sounds";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".wav") continue;
        PcmData pcm;
        std::string err;
        ASSERT_TRUE(loadWavFile(entry.path().string(), pcm, err)) << err;
        const std::string name = entry.path().stem().string();
        Measure m = measure(pcm);
        EXPECT_GE(m.shareAbove, 0.25) << name << ": only " << 100 * m.shareAbove << " % of it is above 300 Hz";
        EXPECT_GE(m.dbAbove, -40) << name << ": what lies above 300 Hz is at " << m.dbAbove << " dBFS";
        if (name.rfind("ambience_", 0) == 0)
            EXPECT_GE(pcm.lengthSeconds(), 15) << name << " loops every " << pcm.lengthSeconds() << " s: the ear hears it repeat";
        ++checked;
    }
    EXPECT_GE(checked, 28) << "the generator's sounds are in " << dir;
}

// The measure itself: a 60 Hz hum is all below, a 1 kHz tone all above, at their levels.
TEST(SoundSpectrum, TheMeasureTellsLowFromHigh) {
    auto sine = [](double f, double amp) {
        PcmData p;
        p.channels = 1, p.sampleRate = 22050;
        for (int i = 0; i < 22050; ++i) p.samples.push_back(int16_t(amp * 32767 * std::sin(2 * M_PI * f * i / 22050)));
        return p;
    };
    Measure low = measure(sine(60, 0.5)), high = measure(sine(1000, 0.5));
    EXPECT_LT(low.shareAbove, 0.01);
    EXPECT_GT(high.shareAbove, 0.95);
    EXPECT_NEAR(high.dbAbove, 20 * std::log10(0.5 / std::sqrt(2.0)), 0.5);
}

}  // namespace
}  // namespace nr
