/*
 * Drives an AnimationPlayer directly, with clips built in memory and no scene or engine. Small
 * helpers make clips whose sampled x tells how far they have played or how much they weigh, and
 * advance time in fixed steps. The tests then read back the play states, the fired events and the
 * sampled pose. The early ones cover playing, fading, queueing, wrapping, layers and events. The
 * later ones build a figure with many clips that share bones, and check that tracks stay matched
 * to their targets as clips are prepared, added, replaced and removed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/anim/AnimationPlayer.h"

using namespace nr;

namespace {

// Summing this step in floats drifts slightly, so checks on time and pose mostly allow a tolerance
// or read well away from a boundary.
constexpr float kDt = 1.0f / 60;

// A clip moving the object's x from 0 to `to` over `length` seconds.
AnimationClipPtr clip(const char* name, float length, WrapMode wrap = WrapMode::Default, float to = 1,
                      std::vector<ClipEvent> events = {}, const char* path = "") {
    // With one key at each end, x doubles as a clock: a clip of length 1 with `to` 10 reads 5 at
    // half a second. An empty path targets the animated object itself, any other path a child.
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    TransformTrack t;
    t.path = path;
    t.property = TrackProperty::Position;
    t.vecKeys = {{0, {0, 0, 0}}, {length, {to, 0, 0}}};
    c->tracks.push_back(t);
    c->events = std::move(events);
    return c;
}

ClipEvent event(float time, const char* fn) {
    ClipEvent e;
    e.time = time;
    e.function = fn;
    return e;
}

// Rounds to whole steps, so 0.95 s is 57 steps even if the float division lands just under 57.
// Truncating could lose a step.
void run(AnimationPlayer& p, float seconds) {
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) p.advance(kDt);
}

// NAN means that no playing clip drives the object's own position, which a plain 0 could not tell
// from a clip that holds x at 0.
float poseX(AnimationPlayer& p) {
    for (const PoseTarget& t : p.sample())
        if (t.animated && t.path.empty() && t.property == TrackProperty::Position) return t.vec.x;
    return NAN;
}

}  // namespace

TEST(AnimationPlayer, PlayStartsFromTheBeginningAndStopsTheLayer) {
    AnimationPlayer p;
    p.addClip(clip("walk", 1, WrapMode::Loop));
    p.addClip(clip("idle", 1, WrapMode::Loop));
    p.addClip(clip("wave", 1, WrapMode::Loop));
    p.setLayer("wave", 1);
    p.play("walk");
    p.play("wave");
    run(p, 0.5f);
    p.play("idle");
    EXPECT_TRUE(p.isPlaying("idle"));
    EXPECT_FALSE(p.isPlaying("walk"));   // same layer: replaced
    EXPECT_TRUE(p.isPlaying("wave"));    // other layer: left alone
    // Exactly 0, since play() only sets the play head and time moves in advance().
    EXPECT_EQ(p.state("idle")->time, 0);
    run(p, 0.25f);
    p.play("idle");
    EXPECT_EQ(p.state("idle")->time, 0) << "play rewinds a clip that is already playing";
    EXPECT_FALSE(p.play("nope"));
}

TEST(AnimationPlayer, CrossFadeLeavesTheRightClipPlayingAtTheRightTime) {
    AnimationPlayer p;
    p.addClip(clip("idle", 2, WrapMode::Loop, 0));
    p.addClip(clip("run", 2, WrapMode::Loop, 10));
    p.play("idle");
    run(p, 0.5f);
    ASSERT_TRUE(p.crossFade("run", 0.4f));
    // The times add up: 0.1 s into a 0.4 s fade gives weight 0.25, 0.2 s gives 0.5 and 0.35 s
    // gives 0.875. At 0.45 s the fade is over, so "run" has full weight and "idle" has ended.
    struct Step { float after; bool idle, run; float runWeight; } steps[] = {
        {0.1f, true, true, 0.25f}, {0.1f, true, true, 0.5f}, {0.15f, true, true, 0.875f}, {0.1f, false, true, 1.0f},
        {1.0f, false, true, 1.0f},
    };
    for (const Step& s : steps) {
        run(p, s.after);
        EXPECT_EQ(p.isPlaying("idle"), s.idle) << "after +" << s.after;
        EXPECT_EQ(p.isPlaying("run"), s.run);
        EXPECT_NEAR(p.state("run")->weight, s.runWeight, 0.02f);
    }
    // Cross-fading to a clip that already plays keeps its play head.
    float before = p.state("run")->time;
    p.crossFade("run", 0.3f);
    EXPECT_EQ(p.state("run")->time, before);
}

TEST(AnimationPlayer, CrossFadeBlendsThePose) {
    AnimationPlayer p;
    // A single key holds x still for the whole clip, so the blended x shows the weights alone and
    // not the play heads.
    auto still = [](const char* n, float x) {
        auto c = std::make_shared<AnimationClip>();
        c->name = n;
        c->length = 1;
        c->wrapMode = WrapMode::Loop;
        c->tracks.push_back({"", TrackProperty::Position, {{0, {x, 0, 0}}}, {}});
        return c;
    };
    p.addClip(still("a", 0));
    p.addClip(still("b", 4));
    p.play("a");
    p.crossFade("b", 1.0f);
    run(p, 0.25f);
    // A quarter of the way through the fade x is 0.75 * 0 + 0.25 * 4 = 1. At 0.75 s it is 3, and
    // at 1.25 s only "b" is left.
    EXPECT_NEAR(poseX(p), 1.0f, 0.1f);
    run(p, 0.5f);
    EXPECT_NEAR(poseX(p), 3.0f, 0.1f);
    run(p, 0.5f);
    EXPECT_NEAR(poseX(p), 4.0f, 1e-5f);
}

TEST(AnimationPlayer, QueuedClipStartsWhenWhatPlaysHasCompleted) {
    AnimationPlayer p;
    p.addClip(clip("attack", 1.0f, WrapMode::Once));
    p.addClip(clip("idle", 2.0f, WrapMode::Loop));
    p.crossFade("attack", 0.2f);
    p.crossFadeQueued("idle", 0.2f);
    EXPECT_FALSE(p.isPlaying("idle"));
    EXPECT_EQ(p.queuedCount(), 1);
    // At 0.95 s the attack has less than the 0.2 s fade left, yet "idle" is still waiting: a
    // queued cross-fade starts when the clip completes, not a fade's length before its end.
    run(p, 0.95f);
    EXPECT_TRUE(p.isPlaying("attack"));
    EXPECT_FALSE(p.isPlaying("idle"));
    run(p, 0.1f);
    EXPECT_FALSE(p.isPlaying("attack"));
    EXPECT_TRUE(p.isPlaying("idle"));
    EXPECT_EQ(p.queuedCount(), 0);
    // 1.05 s have passed, so "idle" has had only about 0.05 s to play.
    EXPECT_LT(p.state("idle")->time, 0.1f);  // from its beginning
}

TEST(AnimationPlayer, QueueWaitsForEveryClipAndStopClearsIt) {
    AnimationPlayer p;
    p.addClip(clip("a", 0.5f, WrapMode::Once));
    p.addClip(clip("b", 1.0f, WrapMode::Once));
    p.addClip(clip("c", 1.0f, WrapMode::Once));
    // On one layer play("b") would stop "a". On two layers both run, and the queue has to outwait
    // the longer one.
    p.setLayer("b", 1);
    p.play("a");
    p.play("b");
    p.playQueued("c");
    // "a" ended at 0.5 s and "b" ends at 1 s, so 0.75 s falls between the two and 1.05 s after
    // both.
    run(p, 0.75f);
    EXPECT_FALSE(p.isPlaying("a"));
    EXPECT_FALSE(p.isPlaying("c")) << "b still plays on its own layer";
    run(p, 0.3f);
    EXPECT_TRUE(p.isPlaying("c"));
    p.playQueued("a");
    p.stop();
    run(p, 2);
    EXPECT_FALSE(p.isPlaying());
}

TEST(AnimationPlayer, OnceClipEndsAfterItsLengthHoldingItsFinalPose) {
    AnimationPlayer p;
    p.addClip(clip("open", 1.0f, WrapMode::Once, 5));
    p.play("open");
    run(p, 0.5f);
    EXPECT_NEAR(poseX(p), 2.5f, 0.01f);
    int steps = 0;
    // The cap makes a clip that never ends fail the check below instead of hanging the test.
    while (p.isPlaying("open") && steps < 100) {
        p.advance(kDt);
        ++steps;
    }
    // Half a second is left, about 30 steps. Float drift in the summed time may move the end by
    // one step, hence the tolerance.
    EXPECT_NEAR(steps * kDt, 0.5f, kDt + 1e-4f);
    EXPECT_NEAR(poseX(p), 5.0f, 1e-5f) << "the step that ends it still gives the end pose";
    p.advance(kDt);
    EXPECT_TRUE(std::isnan(poseX(p))) << "after that the clip no longer drives the object";
}

TEST(AnimationPlayer, WrapModesAndSpeed) {
    AnimationPlayer p;
    p.addClip(clip("x", 1.0f));
    // `after` is played time and `local` the place in the 1 s clip. PingPong at 1.25 s is on its
    // way back, 2 - 1.25 = 0.75, and at 2.25 s it is 0.25 into its second round. Loop at speed 2
    // covers 1.5 s in 0.75 s and so stands at 0.5. ClampForever stays at 1 and still counts as
    // playing. Default ends like Once here, and `local` is not read in rows that end.
    struct Case { WrapMode mode; float speed, after, local; bool playing; } cases[] = {
        {WrapMode::Loop, 1, 1.25f, 0.25f, true},        {WrapMode::PingPong, 1, 1.25f, 0.75f, true},
        {WrapMode::PingPong, 1, 2.25f, 0.25f, true},    {WrapMode::ClampForever, 1, 3, 1.0f, true},
        {WrapMode::Once, 1, 1.5f, 0, false},            {WrapMode::Loop, 2, 0.75f, 0.5f, true},
        {WrapMode::ClampForever, 0.5f, 1.0f, 0.5f, true}, {WrapMode::Default, 1, 2, 0, false},
    };
    for (const Case& c : cases) {
        // The cases share one player. play() rewinds the clip, and mode and speed are set anew
        // each time, so no case depends on the one before.
        p.setClipWrapMode("x", c.mode);
        p.play("x");
        p.setSpeed("x", c.speed);
        run(p, c.after);
        EXPECT_EQ(p.isPlaying("x"), c.playing) << wrapModeName(c.mode) << " " << c.after;
        if (c.playing) {
            EXPECT_NEAR(p.localTime(*p.state("x")), c.local, 1e-3f) << wrapModeName(c.mode) << " " << c.after;
        }
    }
    // The player's own wrap mode applies to clips that leave theirs at Default.
    p.setClipWrapMode("x", WrapMode::Default);
    // 3.5 s is well past the clip's single second, so it can only still be playing if it took the
    // player's Loop.
    p.setWrapMode(WrapMode::Loop);
    p.setSpeed("x", 1);
    p.play("x");
    run(p, 3.5f);
    EXPECT_TRUE(p.isPlaying("x"));
    EXPECT_FLOAT_EQ(p.length("x"), 1);
    EXPECT_FLOAT_EQ(p.length("missing"), 0);
}

TEST(AnimationPlayer, HigherLayersOverrideLowerOnes) {
    AnimationPlayer p;
    p.addClip(clip("walk", 1, WrapMode::Loop, 0));
    p.addClip(clip("attack", 1, WrapMode::Once, 8));
    p.setLayer("attack", 2);
    p.play("walk");
    p.play("attack");
    run(p, 0.5f);
    // The attack is halfway to 8, so x is 4. Blending it evenly with the walk's 0 would give 2, so
    // the higher layer replaces the lower one's value while the walk keeps running underneath.
    EXPECT_NEAR(poseX(p), 4.0f, 0.05f);
    EXPECT_TRUE(p.isPlaying("walk"));
}

TEST(AnimationPlayer, EventsFireOncePerCrossingIncludingAtTimeZeroAndEachLoop) {
    AnimationPlayer p;
    p.addClip(clip("step", 1.0f, WrapMode::Loop, 1, {event(0, "Start"), event(0.5f, "Step"), event(1.0f, "End")}));
    p.play("step");
    std::vector<std::string> fired;
    // firedEvents() holds what the latest advance() fired, so it is read after every step. 2.6 s
    // is 156 steps and ends just past the third "Step" at 2.5 s.
    for (int i = 0; i < int(std::lround(2.6f / kDt)); ++i) {
        p.advance(kDt);
        for (const FiredEvent& e : p.firedEvents()) fired.push_back(e.event->function);
    }
    // Loop boundaries at 1 and 2 fire both "End" and the next "Start" (same instant).
    std::vector<std::string> want = {"Start", "Step", "End", "Start", "Step", "End", "Start", "Step"};
    EXPECT_EQ(fired, want);
}

TEST(AnimationPlayer, EventHandlersMayChangeThePlayer) {
    AnimationPlayer p;
    // The event sits at the clip's very end, so it has to fire in the same step that ends a Once
    // clip.
    p.addClip(clip("open", 0.5f, WrapMode::Once, 1, {event(0.5f, "Opened")}));
    p.addClip(clip("swing", 1.0f, WrapMode::Loop));
    p.play("open");
    int handled = 0;
    for (int i = 0; i < 60; ++i) {
        p.advance(kDt);
        // The loop goes on through the list after the handler has removed the clip and started
        // another, so the list must outlast both changes.
        for (const FiredEvent& e : p.firedEvents()) {
            EXPECT_EQ(e.event->function, "Opened");
            ++handled;
            // Rebuilding the player from a handler must not disturb the event being handled.
            p.removeClip("open");
            p.play("swing");
        }
    }
    // The 60 steps go on for another half second after the event, so a second firing would be
    // counted.
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(p.isPlaying("swing"));
    EXPECT_FALSE(p.hasClip("open"));
}

TEST(AnimationPlayer, AddClipUnderANewNameAndDefaultClip) {
    AnimationPlayer p;
    auto die = clip("die_2", 0.8f, WrapMode::Once);
    // The name given here is the one the player knows the clip by. The clip's own name is not
    // registered beside it.
    p.addClip(die, "DeathAnimation");
    EXPECT_TRUE(p.hasClip("DeathAnimation"));
    EXPECT_FALSE(p.hasClip("die_2"));
    EXPECT_FALSE(p.play());  // no default yet
    p.setDefaultClip("DeathAnimation");
    EXPECT_TRUE(p.play());
    EXPECT_TRUE(p.isPlaying("DeathAnimation"));
    EXPECT_FLOAT_EQ(p.length("DeathAnimation"), 0.8f);
    EXPECT_TRUE(p.isPlaying());
    p.stop("DeathAnimation");
    EXPECT_FALSE(p.isPlaying());
}

TEST(AnimationPlayer, ChildPathsAreSeparateTargets) {
    AnimationPlayer p;
    p.addClip(clip("a", 1, WrapMode::Loop, 1, {}, "Arm"));
    p.addClip(clip("b", 1, WrapMode::Loop, 1, {}, ""));
    // Both clips animate a position, but on different paths, so they do not share a target.
    ASSERT_EQ(p.targets().size(), 2u);
    p.play("a");
    run(p, 0.5f);
    // Targets stand in the order their clips were added: "Arm" first, then the object itself. A
    // target that no playing clip drives stays in the list with `animated` false.
    const auto& pose = p.sample();
    EXPECT_TRUE(pose[0].animated);
    EXPECT_EQ(pose[0].path, "Arm");
    EXPECT_FALSE(pose[1].animated);
}

namespace {

// Clip `i` of a figure's many: a handful of tracks on bones shared with other clips, each holding
// a value that says which clip and which track it is.
struct TrackSpec { std::string path; TrackProperty property; Vec3 value; };

// Clip 0 moves bones 0, 5, 10 and 2, alternating position and scale. The four bones of a clip
// always differ, while clips 13 apart use the same ones. Every third clip also turns the object
// itself, with the clip's number as the yaw in degrees.
std::vector<TrackSpec> manyTracks(int i) {
    std::vector<TrackSpec> out;
    for (int k = 0; k < 4; ++k) {
        TrackProperty prop = k % 2 ? TrackProperty::Scale : TrackProperty::Position;
        out.push_back({"Root/Bone" + std::to_string((i + k * 5) % 13), prop, {float(i), float(k), 1}});
    }
    if (i % 3 == 0) out.push_back({"", TrackProperty::Rotation, {float(i), 0, 0}});
    return out;
}

Quat yawOf(float degrees) { return Quat::euler({0, degrees, 0}); }

// Equal keys at both ends keep each track constant, so the expected value holds at whatever time
// the clip is sampled.
AnimationClipPtr manyClip(int i) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "clip" + std::to_string(i);
    c->length = 1;
    c->wrapMode = WrapMode::Loop;
    for (const TrackSpec& s : manyTracks(i)) {
        TransformTrack t;
        t.path = s.path;
        t.property = s.property;
        if (s.property == TrackProperty::Rotation) t.rotKeys = {{0, yawOf(s.value.x)}, {1, yawOf(s.value.x)}};
        else t.vecKeys = {{0, s.value}, {1, s.value}};
        c->tracks.push_back(t);
    }
    return c;
}

// Plays each clip alone and checks that exactly its tracks' targets move, each to its own value.
void expectEachClipPosesItsOwnTracks(AnimationPlayer& p, int clips) {
    // Every clip is on the same layer, so playing one stops the one before, and a target that
    // still moves for the old clip is caught by the `animated` check.
    for (int i = 0; i < clips; ++i) {
        SCOPED_TRACE("clip " + std::to_string(i));
        ASSERT_TRUE(p.play("clip" + std::to_string(i)));
        p.advance(kDt);
        std::map<std::pair<std::string, TrackProperty>, Vec3> want;
        for (const TrackSpec& s : manyTracks(i)) want[{s.path, s.property}] = s.value;
        int animated = 0;
        for (const PoseTarget& t : p.sample()) {
            auto it = want.find({t.path, t.property});
            EXPECT_EQ(t.animated, it != want.end()) << t.path;
            // Also keeps a mismatch, already reported above, from reading the map's end iterator
            // below.
            if (!t.animated || it == want.end()) continue;
            ++animated;
            if (t.property == TrackProperty::Rotation) {
                Quat q = yawOf(it->second.x);
                // The dot product of two unit quaternions is 1 or -1 when they are the same
                // rotation, since q and -q turn alike, hence the absolute value.
                EXPECT_NEAR(std::fabs(t.rot.x * q.x + t.rot.y * q.y + t.rot.z * q.z + t.rot.w * q.w), 1, 1e-5f);
            } else {
                EXPECT_NEAR((t.vec - it->second).length(), 0, 1e-5f) << t.path;
            }
        }
        // The loop only sees targets that are listed. The count catches a track that has no target
        // at all.
        EXPECT_EQ(animated, int(want.size()));
    }
}

}  // namespace

// A figure's build matches every track of every clip to one target per path and property, however
// many clips share them, whether a clip was added, made ready first, or came after the others.
TEST(AnimationPlayer, AFigureWithManyClipsHasOneTargetPerPathAndPropertyAndEachClipMovesItsOwn) {
    // With 40 clips each of the 13 bones gets both a position and a scale track, and the object
    // itself a rotation, so there are 13 * 2 + 1 = 27 distinct targets.
    constexpr int kClips = 40;
    std::set<std::pair<std::string, TrackProperty>> distinct;
    for (int i = 0; i < kClips; ++i)
        for (const TrackSpec& s : manyTracks(i)) distinct.insert({s.path, s.property});

    AnimationPlayer built;
    for (int i = 0; i < kClips; ++i) built.addClip(manyClip(i));
    ASSERT_EQ(built.clipCount(), kClips);
    EXPECT_EQ(built.targets().size(), distinct.size());
    std::set<std::pair<std::string, TrackProperty>> listed;
    // insert() reports false for a pair already in the set, so a target listed twice fails here.
    for (const PoseTarget& t : built.targets()) EXPECT_TRUE(listed.insert({t.path, t.property}).second) << t.path;
    expectEachClipPosesItsOwnTracks(built, kClips);

    // Half of them made ready first and added later, in another order, the rest added among them.
    AnimationPlayer late;
    std::vector<AnimationClipPtr> clips;
    for (int i = 0; i < kClips; ++i) clips.push_back(manyClip(i));
    // The even clips are prepared and the odd ones added. The shared pointers are kept in `clips`
    // because a clip is looked up as prepared by its address, not by its name.
    for (int i = 0; i < kClips; i += 2) late.prepareClip(clips[size_t(i)]);
    for (int i = 1; i < kClips; i += 2) late.addClip(clips[size_t(i)]);
    // Taken once every clip has been matched. Adding the prepared clips below must not change it.
    const uint32_t version = late.targetsVersion();
    EXPECT_EQ(late.targets().size(), distinct.size()) << "a prepared clip's targets are listed at once";
    // From clip 38 down to 0, so the order of joining differs from the order of preparing. Adding
    // a clip uses up its prepared entry.
    for (int i = kClips - 2; i >= 0; i -= 2) {
        EXPECT_TRUE(late.isPrepared(clips[size_t(i)].get()));
        late.addClip(clips[size_t(i)]);
        EXPECT_FALSE(late.isPrepared(clips[size_t(i)].get()));
    }
    EXPECT_EQ(late.targetsVersion(), version) << "joining clips were matched already";
    EXPECT_EQ(late.clipCount(), kClips);
    expectEachClipPosesItsOwnTracks(late, kClips);

    // Removing one and replacing another matches what is left again, and everything still poses.
    late.removeClip("clip7");
    // Clips 7 and 9 have no target in common, and only clip 9 turned the object itself, so any
    // track left over from the old clip would show up in `moved`.
    late.addClip(manyClip(7), "clip9");  // clip9's state now plays clip 7's tracks
    EXPECT_FALSE(late.hasClip("clip7"));
    ASSERT_TRUE(late.play("clip9"));
    late.advance(kDt);
    std::set<std::pair<std::string, TrackProperty>> moved;
    for (const PoseTarget& t : late.sample())
        if (t.animated) moved.insert({t.path, t.property});
    std::set<std::pair<std::string, TrackProperty>> of7;
    for (const TrackSpec& s : manyTracks(7)) of7.insert({s.path, s.property});
    EXPECT_EQ(moved, of7);
}

TEST(AnimationPlayer, AQueuedClipSurvivesTheRemovalOfAnotherAndGoesWithItsOwn) {
    AnimationPlayer p;
    p.addClip(clip("a", 0.5f, WrapMode::Once));
    p.addClip(clip("b", 1, WrapMode::Loop));
    p.addClip(clip("c", 1, WrapMode::Loop, 2));
    p.play("a");
    EXPECT_TRUE(p.playQueued("c"));
    EXPECT_TRUE(p.playQueued("b"));
    // Clips were added as a, b, c, so removing "b" moves "c" up one place. "b" was queued as well,
    // and its entry goes with it, leaving one of two.
    p.removeClip("b");  // before "c": the queue's entry for "c" must still name "c"
    EXPECT_EQ(p.queuedCount(), 1);
    run(p, 0.6f);
    EXPECT_TRUE(p.isPlaying("c"));
    EXPECT_EQ(p.queuedCount(), 0);
    p.play("a");
    p.playQueued("c");
    // play("a") has just stopped "c" on their shared layer, so "c" is only waiting in the queue
    // when it is stopped.
    p.stop("c");
    EXPECT_EQ(p.queuedCount(), 0) << "stopping a clip drops its queued entries";
}
