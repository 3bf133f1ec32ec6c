/*
 * Checks parseClip, which turns JSON text into an AnimationClip, and the sampling of the tracks it
 * builds. The good texts cover sorting, default lengths, argument kinds and interpolation between
 * keys. The bad ones must return null and set an error that names the file and, where there is
 * one, the place in the text. Lowered limits, random edits and extreme nesting then show that
 * hostile or damaged text ends in a refusal or a usable clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/anim/AnimationClip.h"

using namespace nr;

namespace {
// Parses under a fixed file name, which the error tests look for in the message. Returns null on
// refusal, and errOut receives the error text in either case.
std::shared_ptr<AnimationClip> parse(const std::string& text, std::string* errOut = nullptr) {
    std::string err;
    auto c = parseClip(text, "clips/Test.json", err);
    if (errOut) *errOut = err;
    return c;
}
}  // namespace

TEST(AnimationClip, ParsesTracksEventsAndWrap) {
    std::string err;
    auto c = parse(R"({
        "name": "DoorOpen", "wrap": "clamp-forever",
        "tracks": [
          {"path": "", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1.5, "v": [0, 90, 0]}]},
          {"path": "Hinge/Knob", "property": "position", "keys": [{"t": 1.0, "v": [0, 1, 0]}, {"t": 0, "v": [0, 0, 0]}]}
        ],
        "events": [{"time": 1.2, "function": "opendoor"}, {"time": 0.1, "function": "Creak", "arg": 0.5},
                   {"time": 0.2, "function": "Say", "arg": "hello"}, {"time": 0.3, "function": "Count", "arg": 3}]
    })", &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->name, "DoorOpen");
    EXPECT_EQ(c->wrapMode, WrapMode::ClampForever);
    EXPECT_FLOAT_EQ(c->length, 1.5f);  // the last key, as no length is given
    ASSERT_EQ(c->tracks.size(), 2u);
    EXPECT_EQ(c->tracks[1].path, "Hinge/Knob");
    // Keys written out of order are sorted.
    EXPECT_NEAR(c->tracks[1].sampleVec(0.25f).y, 0.25f, 1e-6f);
    // 0.75 s is half of the 1.5 s turn, so the forward vector has turned 45 degrees and its x is
    // sin 45, about 0.707.
    Vec3 f = c->tracks[0].sampleRot(0.75f) * Vec3::forward();
    EXPECT_NEAR(f.x, std::sin(45 * kDeg2Rad), 1e-4f);
    ASSERT_EQ(c->events.size(), 4u);
    // Events are sorted by time like the keys: opendoor is written first but, at 1.2 s, comes
    // last.
    EXPECT_EQ(c->events[0].function, "Creak");
    // The kind follows how the JSON value is written: 0.5 becomes a Float, 3 an Int and a string
    // Text.
    EXPECT_EQ(c->events[0].argKind, ClipEvent::Arg::Float);
    EXPECT_EQ(c->events[1].argKind, ClipEvent::Arg::Text);
    EXPECT_EQ(c->events[1].textArg, "hello");
    EXPECT_EQ(c->events[2].argKind, ClipEvent::Arg::Int);
    EXPECT_EQ(c->events[2].intArg, 3);
    EXPECT_EQ(c->events[3].function, "opendoor");
}

// Key interpolation takes a cheaper path between close keys; it must still follow the arc.
TEST(AnimationClip, RotationBetweenCloseKeysFollowsTheSlerp) {
    for (float degrees : {0.5f, 5.0f, 15.0f, 16.5f, 30.0f, 170.0f}) {
        std::string err;
        // Only the yaw differs between the two keys, so the angle from the first grows evenly:
        // with 30 degrees, t = 0.25 must give 7.5.
        auto c = parse(R"({"name": "Turn", "tracks": [{"path": "", "property": "rotation", "keys": [
            {"t": 0, "v": [10, 20, 0]}, {"t": 1, "v": [10, )" + std::to_string(20 + degrees) + R"(, 0]}]}]})", &err);
        ASSERT_TRUE(c) << err;
        const Quat a = c->tracks[0].sampleRot(0), b = c->tracks[0].sampleRot(1);
        for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
            Quat q = c->tracks[0].sampleRot(t);
            // Blending components in a straight line shortens a quaternion, so the cheaper path
            // has to restore the unit length.
            EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
            Quat r = slerp(a, b, t);
            // q and -q are the same rotation, so r is flipped to the side of q before the
            // components are compared.
            if (q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w < 0) r = {-r.x, -r.y, -r.z, -r.w};
            const float off = std::max({std::fabs(q.x - r.x), std::fabs(q.y - r.y), std::fabs(q.z - r.z), std::fabs(q.w - r.w)});
            EXPECT_LT(off, 1e-4f) << degrees << " at " << t;
            EXPECT_NEAR(angleBetween(a, q), degrees * t, 0.1f) << degrees << " at " << t;
        }
    }
}

TEST(AnimationClip, ExplicitLengthWins) {
    // There are no keys to take a length from, so 2.5 can only come from the length field. A clip
    // without name or tracks is still accepted.
    auto c = parse(R"({"length": 2.5, "wrap": "loop"})");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->length, 2.5f);
    EXPECT_EQ(c->wrapMode, WrapMode::Loop);
    EXPECT_TRUE(c->tracks.empty());
}

TEST(AnimationClip, SamplingHoldsTheEndsAndInterpolatesBetween) {
    auto c = parse(R"({"tracks": [{"property": "scale", "keys": [{"t": 1, "v": [1, 1, 1]}, {"t": 2, "v": [3, 1, 1]}]}]})");
    ASSERT_TRUE(c);
    const TransformTrack& t = c->tracks[0];
    // Times before the first key hold 1 and times after the last hold 3. Between them, 1.75 lies
    // three quarters of the way: 1 + 0.75 * 2 = 2.5.
    struct Case { float time, x; } cases[] = {{-1, 1}, {0, 1}, {1, 1}, {1.5f, 2}, {1.75f, 2.5f}, {2, 3}, {9, 3}};
    for (auto k : cases) EXPECT_NEAR(t.sampleVec(k.time).x, k.x, 1e-6f) << k.time;
}

TEST(AnimationClip, BadInputGivesTheFileThePlaceAndTheCause) {
    // An unknown key is refused instead of skipped, so a misspelt length cannot go unnoticed. The
    // lengths 1e12 and 99999 are both too large but fail with different messages, and the last arg
    // does not fit a 32-bit int.
    struct Case { const char* text; const char* error; } cases[] = {
        {"", "not valid JSON"},
        {"[1, 2]", "a clip is a JSON object"},
        {R"({"lenght": 1})", "lenght: unknown key"},
        {R"({"length": -1})", "length: needs"},
        {R"({"length": 1e12})", "length: needs"},
        {R"({"length": 99999})", "longer than"},
        {R"({"wrap": "forever"})", "wrap: one of"},
        {R"({"tracks": {}})", "tracks: must be a list"},
        {R"({"tracks": [{"property": "colour", "keys": [{"t": 0, "v": [0,0,0]}]}]})", "tracks[0].property"},
        {R"({"tracks": [{"property": "position"}]})", "tracks[0].keys"},
        {R"({"tracks": [{"property": "position", "keys": []}]})", "tracks[0].keys"},
        {R"({"tracks": [{"property": "position", "keys": [{"t": -2, "v": [0,0,0]}]}]})", "tracks[0].keys[0].t"},
        {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [0,0]}]}]})", "tracks[0].keys[0].v"},
        {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [0,"a",0]}]}]})", "tracks[0].keys[0].v"},
        {R"({"tracks": [{"path": 5, "property": "position", "keys": [{"t": 0, "v": [0,0,0]}]}]})", "tracks[0].path"},
        {R"({"events": [{"time": 1}]})", "events[0].function"},
        {R"({"events": [{"function": "x"}]})", "events[0].time"},
        {R"({"events": [{"time": 0, "function": "x", "arg": [1]}]})", "events[0].arg"},
        {R"({"events": [{"time": 0, "function": "x", "arg": 99999999999}]})", "events[0].arg"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(parse(c.text, &err)) << c.text;
        EXPECT_NE(err.find("clips/Test.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(AnimationClip, LimitsBoundWhatAFileCanAsk) {
    // Lowered so that short texts go over them: three tracks against a limit of two, then four
    // keys against three.
    ClipLimits limits;
    limits.maxTracks = 2;
    limits.maxKeysPerTrack = 3;
    std::string err;
    const char* manyTracks = R"({"tracks": [{"property":"position","keys":[{"t":0,"v":[0,0,0]}]},
        {"property":"position","keys":[{"t":0,"v":[0,0,0]}]}, {"property":"scale","keys":[{"t":0,"v":[0,0,0]}]}]})";
    EXPECT_FALSE(parseClip(manyTracks, "x", err, limits));
    EXPECT_NE(err.find("more than 2 tracks"), std::string::npos) << err;
    const char* manyKeys = R"({"tracks": [{"property":"position","keys":[{"t":0,"v":[0,0,0]},{"t":1,"v":[0,0,0]},
        {"t":2,"v":[0,0,0]},{"t":3,"v":[0,0,0]}]}]})";
    EXPECT_FALSE(parseClip(manyKeys, "x", err, limits));
    EXPECT_NE(err.find("more than 3 keys"), std::string::npos) << err;
}

TEST(AnimationClip, MutatedTextNeverCrashes) {
    const std::string good = R"({"name":"A","length":1,"wrap":"loop","tracks":[{"path":"B","property":"rotation",
        "keys":[{"t":0,"v":[0,0,0]},{"t":1,"v":[0,180,0]}]}],"events":[{"time":0.5,"function":"Step","arg":2}]})";
    std::mt19937 rng(99);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string t = good;
        // Up to four edits; the empty check keeps the modulo by t.size() from dividing by zero.
        for (int e = 0, n = 1 + int(rng() % 4); e < n && !t.empty(); ++e) {
            std::size_t at = rng() % t.size();
            switch (rng() % 3) {
                // 25 characters and the terminating zero, so index 25 puts a NUL byte into the
                // text.
                case 0: t[at] = "{}[]\",:0123456789.-eE tfn"[rng() % 26]; break;
                case 1: t.erase(at, 1 + rng() % 8); break;
                case 2: t.insert(at, std::string(1 + rng() % 3, "[{\"9"[rng() % 4])); break;
            }
        }
        std::string err;
        auto c = parseClip(t, "fuzz", err);
        if (c) {
            ++accepted;
            // A NaN length fails here too, since any comparison with NaN is false.
            EXPECT_GE(c->length, 0);
            // Samples each track both ways, whatever its property, to run the key lookup on all
            // that was accepted.
            for (auto& tr : c->tracks) { tr.sampleVec(0.3f); tr.sampleRot(0.3f); }
        } else {
            EXPECT_FALSE(err.empty());
        }
    }
    // Guards against a run in which no altered text was accepted and nothing was sampled.
    EXPECT_GT(accepted, 0);
}

TEST(AnimationClip, DeeplyNestedTextIsRefusedWithoutExhaustingTheStack) {
    // 200000 open brackets: a parser that calls itself for each level without a depth limit would
    // run out of stack.
    std::string deep = "{\"tracks\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::string err;
    // The refusal has to arrive as an ordinary error that names the file, like that of any other
    // bad text.
    EXPECT_FALSE(parseClip(deep, "deep.json", err));
    EXPECT_NE(err.find("deep.json"), std::string::npos) << err;
}
