/*
 * Steps SoundPlayback through simulated 60 Hz frames with short synthetic clips, so timing is
 * checked by counting frames instead of listening. One helper builds a clip of a given length, the
 * other advances the playback and measures how long it reported playing, and the tests compare
 * that with length, pitch, looping and overlap. The AudioOutput tests at the end cover the
 * distance gain and an output opened without a device, where playback must keep the same timing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundPlayback.h"

using namespace nr;

namespace {

// At 1000 mono samples a second one sample lasts a millisecond, so 0.5 s becomes 500 samples.
AudioClipPtr clipOf(float seconds, const char* name = "c") {
    PcmData pcm;
    pcm.channels = 1;
    pcm.sampleRate = 1000;
    pcm.sourceBits = 16;
    pcm.samples.assign(std::size_t(seconds * 1000), 100);
    return std::make_shared<AudioClip>(name, std::move(pcm));
}

constexpr float kDt = 1.0f / 60;

// Advances until `seconds` have passed and returns how long isPlaying() stayed true.
float playingFor(SoundPlayback& p, const SoundSettings& s, float seconds) {
    // last is the end of the latest frame that still reported playing, so the result can fall up
    // to one frame short of the real length; callers allow kDt for that.
    float t = 0, last = 0;
    while (t < seconds) {
        p.advance(kDt, s);
        t += kDt;
        if (p.isPlaying()) last = t;
    }
    return last;
}

}  // namespace

TEST(SoundPlayback, OneShotPlaysForItsClipsLengthThenStops) {
    struct Case { float length, pitch; } cases[] = {{0.5f, 1}, {1.25f, 1}, {1.0f, 2}, {0.3f, 0.5f}};
    for (const Case& c : cases) {
        SoundPlayback p;
        SoundSettings s;
        s.pitch = c.pitch;
        p.playOneShot(clipOf(c.length), 0.8f);
        EXPECT_TRUE(p.isPlaying());
        // Pitch scales the speed: 1 s at pitch 2 lasts 0.5 s, 0.3 s at pitch 0.5 lasts 0.6 s.
        const float expected = c.length / c.pitch;
        // True up to the clip's length (within one frame), false from then on.
        EXPECT_NEAR(playingFor(p, s, expected + 1), expected, kDt + 1e-4f) << c.length << " at pitch " << c.pitch;
        EXPECT_FALSE(p.isPlaying());
    }
}

TEST(SoundPlayback, OneShotOverlapsTheCurrentClipAndStopStopsBoth) {
    SoundPlayback p;
    SoundSettings s;
    s.loop = true;
    auto loop = clipOf(0.4f, "loop");
    p.play(loop);
    p.playOneShot(clipOf(1.0f, "shot"), 1);
    p.playOneShot(clipOf(0.2f, "shot2"), 1);
    EXPECT_EQ(p.oneShotCount(), 2);
    for (int i = 0; i < 30; ++i) p.advance(kDt, s);  // 0.5 s: the loop wrapped, the short shot ended
    EXPECT_TRUE(p.currentPlaying());
    EXPECT_EQ(p.current(), loop);
    EXPECT_EQ(p.oneShotCount(), 1);
    // 0.5 s into a 0.4 s loop is 0.1 s into its second round.
    EXPECT_NEAR(p.time(), 0.1f, 1e-3f);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.oneShotCount(), 0);
}

TEST(SoundPlayback, PlayRestartsFromTheBeginningAndEndsWithoutLoop) {
    SoundPlayback p;
    SoundSettings s;
    auto a = clipOf(1.0f, "a");
    auto b = clipOf(0.5f, "b");
    p.play(a);
    for (int i = 0; i < 30; ++i) p.advance(kDt, s);
    EXPECT_NEAR(p.time(), 0.5f, 1e-3f);
    p.play(a);
    EXPECT_EQ(p.time(), 0);
    p.play(b);  // replaces the current sound
    EXPECT_EQ(p.current(), b);
    EXPECT_NEAR(playingFor(p, s, 2), 0.5f, kDt + 1e-4f);
    EXPECT_FALSE(p.currentPlaying());
}

TEST(SoundPlayback, OneShotsStopDroppingTheOldestWhenTooMany) {
    SoundPlayback p;
    // No frame is advanced here, so no shot can run out and only the cap can hold the count down.
    for (int i = 0; i < SoundPlayback::kMaxOneShots + 5; ++i) p.playOneShot(clipOf(1.0f), 1);
    EXPECT_EQ(p.oneShotCount(), SoundPlayback::kMaxOneShots);
}

TEST(SoundPlayback, NothingToPlayIsNotPlaying) {
    SoundPlayback p;
    p.play(nullptr);
    p.playOneShot(nullptr, 1);
    EXPECT_FALSE(p.isPlaying());
}

TEST(AudioOutput, LinearRolloff) {
    // Between min and max the gain is (max - d) / (max - min): (10 - 5.5) / 9 = 0.5. The last row
    // has min equal to max, where that formula would divide by zero.
    struct Case { float d, min, max, gain; } cases[] = {
        {0, 1, 10, 1}, {1, 1, 10, 1}, {5.5f, 1, 10, 0.5f}, {10, 1, 10, 0}, {50, 1, 10, 0}, {3, 1, 1, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(linearRolloffGain(c.d, c.min, c.max), c.gain, 1e-6f) << c.d;
}

TEST(AudioOutput, WithoutADeviceEverythingIsSilentButPlaybackStateRuns) {
    AudioOutput& out = AudioOutput::get();
    // The output is shared by the whole process, so it is closed first to drop whatever state it
    // was left in.
    out.close();
    out.open(false);
    EXPECT_FALSE(out.audible());
    auto clip = clipOf(0.5f);
    EXPECT_EQ(clip->deviceBuffer(), 0u);
    EXPECT_EQ(out.play(1, VoiceParams{}), 0u);
    SoundPlayback p;
    SoundSettings s;
    p.play(clip);
    p.sync(s, {1, 2, 3}, {});
    EXPECT_NEAR(playingFor(p, s, 1), 0.5f, kDt + 1e-4f);
}
