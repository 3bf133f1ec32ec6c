/*
 * Checks audio sources from their playback state up to the mixed samples. Most tests open the
 * AudioRoom scene, start or change a source, step the engine in frames of a sixtieth of a second
 * and then read its state, so lengths are measured in simulated time and nothing has to be heard.
 * Clips are loaded by name, and sounds played at a point are followed through a count of their
 * own, since no source holds them. One test goes further and compares the left and right samples
 * that OpenAL renders into memory; it needs the output device opened before its engine and closed
 * after it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Assets.h"
#include "tests/audio/EngineFixture.h"

using namespace nr;
using nr::test::AVEngineTest;

namespace {

// A failed load is recorded with its reason, and the caller still gets the empty reference. ASSERT
// cannot be used here because the function returns a value.
AssetRef<AudioClip> sound(const char* name) {
    std::string err;
    auto a = Assets::get().load<AudioClip>(name, err);
    EXPECT_TRUE(a) << err;
    return a;
}

// Reads isPlaying by name through the registry instead of calling the method, so the exposed field
// is tested too.
bool playingField(AudioSource& s) {
    Value v;
    EXPECT_TRUE(readField(s, "isPlaying", v));
    return v.b;
}

// Seconds until the source stops playing, frame by frame (at most `limit`).
float secondsUntilSilent(AVEngineTest* t, AudioSource& s, float limit, const std::function<void(int)>& frame) {
    int n = 0;
    // The limit ends the loop for a source that never stops, such as a looping one.
    while (s.isPlaying() && n * (1.0f / 60) < limit) {
        frame(1);
        ++n;
    }
    // Whole frames only, so the result can be up to one frame longer than the clip. Callers allow
    // 1/60 s plus a little for this.
    return n / 60.0f;
}

}  // namespace

TEST_F(AVEngineTest, PlayOnAwakePlaysTheClipForItsLength) {
    open("AudioRoom");
    auto* s = obj("Speaker").get<AudioSource>();
    ASSERT_TRUE(s && s->clip);
    const float len = s->clip->length();
    EXPECT_NEAR(len, 1.3f, 0.01f);
    EXPECT_TRUE(playingField(*s));
    // A clip of 1.3 s should take about 78 frames.
    float took = secondsUntilSilent(this, *s, 5, [this](int n) { frames(n); });
    EXPECT_NEAR(took, len, 1.0f / 60 + 1e-3f);
    EXPECT_FALSE(playingField(*s));
    EXPECT_FALSE(obj("Silent").get<AudioSource>()->isPlaying()) << "playOnAwake false";
}

TEST_F(AVEngineTest, OneShotIsPlayingForItsClipsLengthOverWhatPlays) {
    open("AudioRoom");
    auto* s = obj("Looper").get<AudioSource>();
    auto beep = sound("camera_beep");
    s->playOneShot(beep, 0.5f);
    EXPECT_EQ(s->oneShotCount(), 1);
    // The conversion to int drops a part of a frame; the two extra frames make sure the beep is
    // over.
    frames(int(beep->length() * 60) + 2);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying()) << "the looping heartbeat was not stopped by the one-shot";

    auto* quiet = obj("Silent").get<AudioSource>();
    quiet->playOneShot(beep, 1);
    // The source's own clip is not playing here, so this shows that a one-shot alone makes
    // isPlaying true.
    EXPECT_TRUE(quiet->isPlaying());
    float took = secondsUntilSilent(this, *quiet, 2, [this](int n) { frames(n); });
    EXPECT_NEAR(took, beep->length(), 1.0f / 60 + 1e-3f);
}

TEST_F(AVEngineTest, StopAndHidingSilenceTheSourceAndShowingPlaysOnAwakeAgain) {
    open("AudioRoom");
    auto* s = obj("Looper").get<AudioSource>();
    s->playOneShot(sound("camera_beep"), 1);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    // Stopping ends the one-shots as well as the source's own sound.
    EXPECT_EQ(s->oneShotCount(), 0);
    // Started again so that the silence checked below can only come from hiding the object.
    s->play();
    obj("Looper").setActive(false);
    frames(1);
    EXPECT_FALSE(s->isPlaying());
    obj("Looper").setActive(true);
    frames(1);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AVEngineTest, OperationsByNameAndTheClipSetFromCode) {
    open("AudioRoom");
    Object& silent = obj("Silent");
    EXPECT_EQ(sendMessage(&silent, "playSound"), 1);
    auto* s = silent.get<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    s->setClip(sound("door_slam"));  // a button's sound: set the clip, then play it once
    s->play();
    // Playing after a change of clip begins at zero, and the six frames that follow are 6/60 = 0.1
    // s.
    EXPECT_EQ(s->time(), 0);
    frames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    EXPECT_EQ(sendMessage(&silent, "stopSound"), 1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AVEngineTest, SoundAtAPointOutlivesItsObject) {
    open("AudioRoom");
    Object& speaker = obj("Speaker");
    auto bark = sound("hound_bark");
    // The position is handed over by value of the moment: the sound belongs to no object, which is
    // why the speaker can be destroyed next.
    playClipAtPoint(bark, speaker.position(), 0.8f);
    EXPECT_EQ(freeSoundCount(), 1);
    engine->scene()->destroy(&speaker);
    frames(2);
    EXPECT_EQ(engine->scene()->find("Speaker"), nullptr);
    EXPECT_EQ(freeSoundCount(), 1) << "still playing after its object is gone";
    // Two frames have already passed, so a further full length takes the sound beyond its end.
    seconds(bark->length());
    EXPECT_EQ(freeSoundCount(), 0);
}

TEST_F(AVEngineTest, SoundsAtPointsAreKeptForTheNextAndTheOldestGivesWayToTheSixtyFifth) {
    open("AudioRoom");
    auto bark = sound("hound_bark");
    // Seventy requests for 64 places: the last six each push out the oldest sound still playing.
    for (int i = 0; i < 70; ++i) playClipAtPoint(bark, {float(i), 0, 0}, 0.5f);
    EXPECT_EQ(freeSoundCount(), 64);
    seconds(bark->length() * 0.5f);
    playClipAtPoint(bark, {0, 0, 0}, 1);
    EXPECT_EQ(freeSoundCount(), 64) << "full: the oldest gave way";
    // The older sounds are now at 0.5 + 0.6 = 1.1 lengths and over, while the latest is at 0.6.
    // The next half length takes that one to 1.1 too.
    seconds(bark->length() * 0.6f);
    EXPECT_EQ(freeSoundCount(), 1) << "the 64 older ones ended; the latest, started later, still plays";
    seconds(bark->length() * 0.5f);
    EXPECT_EQ(freeSoundCount(), 0);
    // A kept sound played again starts from its beginning: it lasts its whole length once more.
    playClipAtPoint(bark, {1, 0, 0}, 1);
    // At 0.9 lengths it must still play, and at 0.9 + 0.2 = 1.1 it must be over. A reused sound
    // that kept its old position would end early.
    seconds(bark->length() * 0.9f);
    EXPECT_EQ(freeSoundCount(), 1);
    seconds(bark->length() * 0.2f);
    EXPECT_EQ(freeSoundCount(), 0);
}

TEST_F(AVEngineTest, DistanceRolloffLinearAndLogarithmic) {
    open("AudioRoom");
    auto* far = obj("Far").get<AudioSource>();
    ASSERT_TRUE(far->linearRolloff());
    // The gain falls in a straight line from 1 at distance 1 to 0 at distance 10, so 5.5 gives (10
    // - 5.5) / 9 = 0.5. Outside that range it stays at 1 or 0.
    struct Case { float z; float gain; } linear[] = {{20, 0}, {10, 0}, {5.5f, 0.5f}, {1, 1}, {0, 1}};
    for (auto c : linear) {
        obj("Far").setPosition({0, 0, c.z});
        EXPECT_NEAR(far->audibleVolume({0, 0, 0}), c.gain, 1e-5f) << c.z;
    }
    far->rolloff = "logarithmic";
    obj("Far").setPosition({0, 0, 4});
    // Logarithmic gain is the minimum distance over the distance, 1/4 here. At 40 the distance is
    // held at 10, which gives 1/10.
    EXPECT_NEAR(far->audibleVolume({0, 0, 0}), 0.25f, 1e-5f);
    obj("Far").setPosition({0, 0, 40});
    EXPECT_NEAR(far->audibleVolume({0, 0, 0}), 0.1f, 1e-5f) << "held at its value at max distance";
    far->mute = true;
    EXPECT_EQ(far->audibleVolume({0, 0, 0}), 0);
    auto* menu = obj("Menu").get<AudioSource>();
    menu->volume = 0.7f;
    EXPECT_NEAR(menu->audibleVolume({0, 0, 0}), 0.7f, 1e-6f) << "a menu sound is not spatial";
}

TEST_F(AVEngineTest, AudioSourceFieldsAreInTheRegistry) {
    const TypeInfo* t = Registry::get().find("AudioSource");
    ASSERT_TRUE(t);
    for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "maxDistance", "rolloff", "dopplerLevel",
                          "isPlaying", "time"})
        EXPECT_TRUE(t->field(f)) << f;
    // These names are also what sendMessage is given in the test of operations by name, so
    // renaming one breaks callers that the compiler cannot check.
    for (const char* op : {"playSound", "stopSound"}) EXPECT_TRUE(t->op(op)) << op;
}

TEST_F(AVEngineTest, GivingTheSourceAnotherClipEndsItsOwnSoundButNotOneShots) {
    // An AI swaps its looping chase sound for its follow sound "unless the source is playing":
    // the swap itself must end the old loop, or the new sound would never start.
    open("AudioRoom");
    auto* s = obj("Looper").get<AudioSource>();
    ASSERT_TRUE(s->isPlaying());
    s->setClip(sound("hound_growl"));
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    s->playOneShot(sound("hound_bark"), 1);
    // No setter runs here, so the source has to notice the changed field by itself; one frame
    // later its own time is back at 0.
    s->clip = sound("heartbeat");  // written straight into the field, as the inspector does
    EXPECT_TRUE(s->isPlaying()) << "the one-shot still sounds";
    frames(1);
    EXPECT_EQ(s->time(), 0);
    // Half a second is enough for the bark to end. Silence then shows that the new clip did not
    // start without a play.
    frames(30);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AVEngineTest, PitchZeroHoldsTheSoundStill) {
    open("AudioRoom");
    auto* s = obj("Looper").get<AudioSource>();
    frames(6);
    const float t = s->time();
    s->pitch = 0;
    frames(30);
    EXPECT_EQ(s->time(), t);
    EXPECT_TRUE(s->isPlaying());
    s->pitch = 2;
    // Six frames at pitch 2 move the sound on by 6/60 * 2 = 0.2 s.
    frames(6);
    EXPECT_NEAR(s->time(), t + 0.2f, 1e-3f);
}

TEST(AudioSystem, SourcesAreHeardThroughOpenALFromTheListener) {
    // The whole path: scene data, the audio system in frame step 7, OpenAL's mixer (rendered into
    // memory by a loopback device opened before the engine, which then uses it).
    AudioOutput::get().close();
    // The skip leaves the test at once, so it has to come before the log echo is switched off.
    if (!AudioOutput::get().openLoopback(22050)) GTEST_SKIP() << "this OpenAL has no loopback device";
    log().setEcho(false);
    {
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_TEST_DIR) + "/fixtures/audio", std::string(NR_SOURCE_DIR) + "/data"};
        Engine engine(cfg);
        ASSERT_TRUE(engine.openScene("ListenerRoom"));
        auto loudness = [&](int frames) {
            // Integer division gives 367 samples, not 367.5, so slightly less sound is rendered
            // than the time the engine simulates.
            constexpr int perFrame = 22050 / 60;
            std::vector<int16_t> buf(2 * perFrame);
            double l = 0, r = 0;
            for (int f = 0; f < frames; ++f) {
                engine.frame(1.0f / 60);
                AudioOutput::get().renderLoopback(buf.data(), perFrame);
                for (std::size_t i = 0; i < buf.size(); i += 2) {
                    // Sums of squares measure energy, so a factor of 2 between the sides is about
                    // 1.4 in amplitude. Doubles hold sums that would overflow an int.
                    l += double(buf[i]) * buf[i];
                    r += double(buf[i + 1]) * buf[i + 1];
                }
            }
            return std::pair{l, r};
        };
        auto [l1, r1] = loudness(20);
        EXPECT_GT(r1, 2 * l1) << "the growl is on the listener's right";
        engine.scene()->find("Listener")->setEulerAngles({0, 180, 0});
        auto [l2, r2] = loudness(20);
        EXPECT_GT(l2, 2 * r2) << "turned round, it is on the left";
        engine.scene()->find("Growl")->get<AudioSource>()->stop();
        // Two frames are rendered and thrown away, so that what the mixer still had from before
        // the stop is not measured.
        loudness(2);
        auto [l3, r3] = loudness(10);
        EXPECT_LT(l3 + r3, (l2 + r2) * 1e-4) << "stopped means silent";
    }
    // Done after the block above has destroyed the engine, so the device outlives its user and the
    // next test does not find the loopback still open.
    AudioOutput::get().close();
    log().setEcho(true);
}

TEST_F(AVEngineTest, AnUnknownRolloffIsReportedWithTheObject) {
    open("AudioRoom");
    Object* o = engine->scene()->createObject("Odd");
    // Adding the component deferred leaves time to set the bad rolloff before makeLive, where it
    // is reported.
    auto* s = static_cast<AudioSource*>(o->addDeferred(AudioSource::staticType()));
    s->rolloff = "cubic";
    o->scene().makeLive(o);
    EXPECT_TRUE(log().contains("Odd: AudioSource.rolloff \"cubic\""));
    // An unknown name is not treated as linear.
    EXPECT_FALSE(s->linearRolloff());
}
