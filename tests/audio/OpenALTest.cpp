// The real OpenAL Soft mixer, rendered into memory through a loopback device: what the speakers
// would get, sample for sample.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundPlayback.h"

using namespace nr;

namespace {

// The test clips and the loopback device share this rate, so one clip sample matches one output
// sample at normal pitch.
constexpr int kRate = 22050;

// A mono tone, because OpenAL places only mono buffers in space. The peak of 12000 stays well
// below the 16-bit limit of 32767, so the tone itself does not clip.
AudioClipPtr sine(float seconds, float freq) {
    PcmData pcm;
    pcm.channels = 1;
    pcm.sampleRate = kRate;
    pcm.sourceBits = 16;
    pcm.samples.resize(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = int16_t(12000 * std::sin(2 * kPi * freq * float(i) / kRate));
    return std::make_shared<AudioClip>("sine", std::move(pcm));
}

// The root mean square of each channel, in 16-bit sample units, with the measured pitch.
struct Loudness {
    double left = 0, right = 0;
    double hz = 0;  // from the left channel's zero crossings
    double both() const { return (left + right) / 2; }
};

// Each test gets its own loopback device and a listener at the origin looking along forward. A
// skip in SetUp also skips the test body.
class OpenALLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        AudioOutput::get().close();
        if (!AudioOutput::get().openLoopback(kRate)) GTEST_SKIP() << "this OpenAL has no loopback device";
        AudioOutput::get().setListener({}, {}, Vec3::forward(), Vec3::up());
    }
    void TearDown() override { AudioOutput::get().close(); }

    // Runs the playback model and the mixer side by side for `seconds`; RMS of each channel over
    // the stretch from `from` seconds on.
    Loudness run(SoundPlayback& p, const SoundSettings& s, Vec3 at, float seconds, float from = 0, Vec3 velocity = {}) {
        // 22050 / 60 rounds down to 367 samples per channel; the buffer holds left and right in
        // turn.
        const int perFrame = kRate / 60;
        std::vector<int16_t> buf(perFrame * 2);
        double l = 0, r = 0;
        long n = 0, crossings = 0;
        int16_t last = 0;
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            // The mixer gets the settings and place before it renders, so each block is heard with
            // the values of its own frame.
            p.sync(s, at, velocity);
            AudioOutput::get().renderLoopback(buf.data(), perFrame);
            p.advance(1.0f / 60, s);
            // Skipped only after the frame has been played, so the sound moves on and just the
            // measurement starts later.
            if (t < from) continue;
            for (int i = 0; i < perFrame; ++i) {
                l += double(buf[2 * i]) * buf[2 * i];
                r += double(buf[2 * i + 1]) * buf[2 * i + 1];
                // A change of sign is one crossing, and a tone makes two per cycle, hence the
                // halving in the result.
                if ((last < 0) != (buf[2 * i] < 0)) ++crossings;
                last = buf[2 * i];
            }
            n += perFrame;
        }
        // The floor of 1 keeps the two loudness values from dividing by zero when no frame was
        // measured.
        return {std::sqrt(l / std::max(n, 1L)), std::sqrt(r / std::max(n, 1L)), crossings / 2.0 / (double(n) / kRate)};
    }
};

}  // namespace

TEST_F(OpenALLoopback, APlayedClipIsHeardForItsLengthThenSilence) {
    SoundPlayback p;
    SoundSettings s;
    p.play(sine(0.3f, 440));
    Loudness during = run(p, s, {0, 0, 1}, 0.25f);
    // The same playback goes on from 0.25 s. The clip's last 0.05 s falls within the 0.1 s left
    // out of the measurement.
    Loudness after = run(p, s, {0, 0, 1}, 0.3f, 0.1f);
    EXPECT_GT(during.both(), 1000);
    EXPECT_LT(after.both(), 20) << "the voice ends with the clip";
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(OpenALLoopback, LinearRolloffFollowsDistance) {
    auto clip = sine(2.0f, 330);
    SoundSettings s;
    s.linearRolloff = true;
    s.minDistance = 1;
    s.maxDistance = 10;
    auto loudnessAt = [&](float z) {
        // A new playback for each distance, so every measurement covers the same stretch of the
        // clip.
        SoundPlayback p;
        p.play(clip);
        return run(p, s, {0, 0, z}, 0.3f, 0.1f).both();
    };
    const double near = loudnessAt(1), half = loudnessAt(5.5f), beyond = loudnessAt(12);
    EXPECT_GT(near, 1000);
    // Halfway between 1 and 10, (10 - 5.5) / 9 = 0.5 of the near loudness.
    EXPECT_NEAR(half / near, 0.5, 0.08);
    EXPECT_LT(beyond, near * 0.01);
}

TEST_F(OpenALLoopback, ASourceOnTheRightIsLouderOnTheRight) {
    // The game's +X is the listener's right; the handedness flip must keep it there.
    auto clip = sine(1.0f, 500);
    SoundSettings s;
    auto at = [&](Vec3 where) {
        SoundPlayback p;  // stops its voice when it goes, before the next measurement
        p.play(clip);
        return run(p, s, where, 0.3f, 0.1f);
    };
    Loudness right = at({3, 0, 0.5f});
    EXPECT_GT(right.right, right.left * 1.5);
    Loudness left = at({-3, 0, 0.5f});
    EXPECT_GT(left.left, left.right * 1.5);
    // Turning the listener round swaps the sides.
    AudioOutput::get().setListener({}, {}, -Vec3::forward(), Vec3::up());
    Loudness turned = at({3, 0, 0.5f});
    EXPECT_GT(turned.left, turned.right * 1.5);
}

TEST_F(OpenALLoopback, OneShotAndVolumeReachTheMixer) {
    auto clip = sine(1.0f, 440);
    SoundSettings s;
    // Without placement in space, distance and direction cannot change the loudness, and only the
    // scale and the volume are compared.
    s.spatial = false;
    auto loudness = [&](bool oneShot, float scale) {
        SoundPlayback p;
        if (oneShot) p.playOneShot(clip, scale);
        else p.play(clip);
        return run(p, s, {}, 0.3f, 0.1f).both();
    };
    const double one = loudness(false, 1);
    EXPECT_GT(one, 1000);
    EXPECT_NEAR(loudness(true, 0.5f) / one, 0.5, 0.05);
    // The lambda holds the settings by reference, so this changes the next measurement.
    s.volume = 0.25f;
    EXPECT_NEAR(loudness(false, 1) / one, 0.25, 0.03);
    s.volume = 0;
    EXPECT_LT(loudness(false, 1), 5);
}

TEST_F(OpenALLoopback, AnApproachingSourceSoundsHigherByItsDopplerLevel) {
    auto clip = sine(1.0f, 440);
    auto pitchOf = [&](float level, Vec3 velocity) {
        SoundSettings s;
        s.dopplerLevel = level;
        SoundPlayback p;
        p.play(clip);
        // The place stays fixed and only the velocity is passed, so the pitch shifts while the
        // loudness by distance stays the same.
        return run(p, s, {0, 0, 5}, 0.4f, 0.1f, velocity).hz;
    };
    const double still = pitchOf(1, {});
    EXPECT_NEAR(still, 440, 10);
    // Coming at the listener (from +Z toward the origin) at 50 m/s: 343.3 / (343.3 - 50) times higher.
    EXPECT_NEAR(pitchOf(1, {0, 0, -50}) / still, 343.3 / 293.3, 0.03);
    // Moving away lowers the pitch to about 0.87 of the still tone, near 384 Hz; approaching at
    // the same speed raises it to about 1.17, near 515 Hz.
    EXPECT_NEAR(pitchOf(1, {0, 0, 50}) / still, 343.3 / 393.3, 0.03);
    EXPECT_NEAR(pitchOf(0, {0, 0, -50}) / still, 1.0, 0.02) << "level 0 turns the shift off";
}
