/*
 * Drives AnimatorMachine on its own, without a scene or component, in steps of 1/60 s. Fixture
 * parses the kHound controller and hands the machine a lookup into a map of trackless clips, so
 * that only lengths and wrap modes matter. The tests set parameters, advance, and read the current
 * state, since transitions are taken while advancing. The last ones feed broken and randomly
 * altered text to the parser, expecting a reason for each refusal and a machine that runs for
 * whatever is accepted.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/anim/AnimatorController.h"

using namespace nr;

namespace {

constexpr float kDt = 1.0f / 60;

// A hound: idle/run by "speed", "bite" and "GetHit" from any state and back, "death" for good.
const char* kHound = R"({
  "name": "Hound",
  "parameters": [
    {"name": "speed", "type": "float"},
    {"name": "bite", "type": "trigger"}, {"name": "GetHit", "type": "trigger"}, {"name": "death", "type": "trigger"},
    {"name": "angry", "type": "bool", "default": true}, {"name": "stage", "type": "int", "default": 2}
  ],
  "states": [
    {"name": "Idle", "clip": "hound_idle"},
    {"name": "Run", "clip": "hound_run", "speedParameter": "speed"},
    {"name": "Bite", "clip": "hound_bite"},
    {"name": "Hit", "clip": "hound_hit"},
    {"name": "Death", "clip": "hound_death"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "any", "to": "Death", "conditions": [{"parameter": "death"}], "duration": 0.1},
    {"from": "any", "to": "Bite", "conditions": [{"parameter": "bite"}], "duration": 0.1},
    {"from": "any", "to": "Hit", "conditions": [{"parameter": "GetHit"}], "duration": 0.05},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.1}], "duration": 0.2},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.1}], "duration": 0.2},
    {"from": "Bite", "to": "Idle", "exitTime": 1.0, "duration": 0.1},
    {"from": "Hit", "to": "Idle", "exitTime": 1.0, "duration": 0.1}
  ]
})";

// The keys are the clip names that kHound's states refer to, not the state names. The bite lasts
// 0.6 s and the death 1.5 s, and the tests below time their steps by these lengths.
std::map<std::string, AnimationClipPtr> clips() {
    std::map<std::string, AnimationClipPtr> m;
    struct C { const char* name; float len; WrapMode wrap; } list[] = {
        {"hound_idle", 2, WrapMode::Loop}, {"hound_run", 0.8f, WrapMode::Loop}, {"hound_bite", 0.6f, WrapMode::Once},
        {"hound_hit", 0.4f, WrapMode::Once}, {"hound_death", 1.5f, WrapMode::Once},
    };
    for (auto c : list) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = c.name;
        clip->length = c.len;
        clip->wrapMode = c.wrap;
        m[c.name] = clip;
    }
    return m;
}

// Holds a machine ready to run in its default state. The clip lookup keeps a pointer to this
// object, so a Fixture must not be copied or moved.
struct Fixture {
    AnimatorMachine m;
    std::map<std::string, AnimationClipPtr> lib = clips();
    Fixture() {
        std::string err;
        auto c = parseAnimatorController(kHound, "animators/Hound.json", err);
        EXPECT_TRUE(c) << err;
        // lib is already filled here, because member initialisers run before the constructor body.
        // An unknown name gives null, which the machine treats as a missing clip.
        m.setController(c, [this](const std::string& n) { auto it = lib.find(n); return it == lib.end() ? nullptr : it->second; });
    }
    // Rounds to the nearest whole number of steps, so a quotient just under 9 for 0.15 s still
    // gives 9 steps and not 8.
    void run(float s) { for (int i = 0, n = int(std::lround(s / kDt)); i < n; ++i) m.advance(kDt); }
};

}  // namespace

TEST(Animator, StartsInTheDefaultStateWithParameterDefaults) {
    Fixture f;
    EXPECT_EQ(f.m.currentStateName(), "Idle");
    EXPECT_TRUE(f.m.player().isPlaying("Idle"));
    EXPECT_TRUE(f.m.getBool("angry"));
    EXPECT_EQ(f.m.getInteger("stage"), 2);
    EXPECT_TRUE(f.m.missingClips().empty());
}

TEST(Animator, FloatConditionsMoveBetweenStatesAndDriveSpeed) {
    Fixture f;
    // speed is still 0, below the 0.1 that Idle needs to leave for Run.
    f.run(0.5f);
    EXPECT_EQ(f.m.currentStateName(), "Idle");
    ASSERT_TRUE(f.m.setFloat("speed", 1.5f));
    // One step is enough: the current state becomes the target as soon as the fade starts, while
    // inTransition stays true until the fade has ended.
    f.m.advance(kDt);
    EXPECT_EQ(f.m.currentStateName(), "Run");
    EXPECT_TRUE(f.m.inTransition());
    // Longer than the 0.2 s fade from Idle to Run, so the old state must have stopped playing.
    f.run(0.3f);
    EXPECT_FALSE(f.m.inTransition());
    EXPECT_FALSE(f.m.player().isPlaying("Idle"));
    // Run names speed as its speedParameter, so the value 1.5 that started the transition also
    // sets the playback rate.
    EXPECT_FLOAT_EQ(f.m.player().state("Run")->speed, 1.5f);
    f.m.setFloat("speed", 0);
    f.m.advance(kDt);
    EXPECT_EQ(f.m.currentStateName(), "Idle");
}

TEST(Animator, TriggerFiresOnceAndExitTimeReturns) {
    Fixture f;
    ASSERT_TRUE(f.m.setTrigger("bite"));
    f.m.advance(kDt);
    EXPECT_EQ(f.m.currentStateName(), "Bite");
    // getBool reads a trigger's pending flag as well as a bool parameter.
    EXPECT_FALSE(f.m.getBool("bite")) << "the transition used the trigger up";
    // With the step above this makes 31 steps, about 0.52 s of the bite. The 9 steps below bring
    // it to 0.67 s, past exitTime 1.0 of a 0.6 s clip.
    f.run(0.5f);
    EXPECT_EQ(f.m.currentStateName(), "Bite") << "the bite clip (0.6 s) has not ended";
    f.run(0.15f);
    EXPECT_EQ(f.m.currentStateName(), "Idle");
}

TEST(Animator, UnusedTriggerWaitsAndResetTriggerClearsIt) {
    Fixture f;
    f.m.setTrigger("death");
    // Withdrawn before any step has run, so no transition gets to see the trigger.
    f.m.resetTrigger("death");
    f.run(0.2f);
    EXPECT_EQ(f.m.currentStateName(), "Idle");
    f.m.setTrigger("death");
    f.run(0.2f);
    EXPECT_EQ(f.m.currentStateName(), "Death");
    // Death has no way out: later triggers only re-enter the any-state targets, never leave for Idle.
    f.run(3);
    EXPECT_EQ(f.m.currentStateName(), "Death");
    EXPECT_TRUE(f.m.player().isPlaying("Death")) << "a clip that does not loop holds its end in a state";
    EXPECT_GE(f.m.normalizedTime(), 1.0f);
}

TEST(Animator, AnyStateTransitionsComeFirstAndNotToTheSameState) {
    Fixture f;
    f.m.setTrigger("bite");
    f.m.setTrigger("GetHit");
    // Both triggers are pending, but a step takes one transition, and Bite stands before Hit in
    // the list.
    f.m.advance(kDt);
    EXPECT_EQ(f.m.currentStateName(), "Bite");  // written first
    // GetHit was left pending and is used now, although only 1/60 s of the 0.1 s fade into Bite
    // has passed: a running fade does not hold back an any-state transition.
    f.m.advance(kDt);
    EXPECT_EQ(f.m.currentStateName(), "Hit");
    f.m.setTrigger("GetHit");
    f.m.advance(kDt);
    EXPECT_EQ(f.m.currentStateName(), "Hit");
    EXPECT_TRUE(f.m.getBool("GetHit")) << "no transition to itself, so the trigger stays set";
}

TEST(Animator, ParametersOfTheWrongKindOrNameAreRefused) {
    Fixture f;
    // The setters return false when the parameter is of another kind or unknown. A refused call
    // must leave the machine usable, as the calls further down show.
    EXPECT_FALSE(f.m.setFloat("bite", 1));
    EXPECT_FALSE(f.m.setTrigger("speed"));
    EXPECT_FALSE(f.m.setBool("nope", true));
    // NaN makes both greater and less comparisons false, so once stored it would block both of the
    // speed transitions.
    EXPECT_FALSE(f.m.setFloat("speed", NAN));
    EXPECT_TRUE(f.m.setInteger("stage", 5));
    EXPECT_EQ(f.m.getInteger("stage"), 5);
    // Enters a state by name without a transition or trigger; an unknown state name returns false.
    EXPECT_TRUE(f.m.play("Death"));
    EXPECT_EQ(f.m.currentStateName(), "Death");
    EXPECT_FALSE(f.m.play("Flying"));
}

TEST(Animator, MissingClipsAreReportedAndTheMachineStillRuns) {
    AnimatorMachine m;
    std::string err;
    auto c = parseAnimatorController(kHound, "x", err);
    ASSERT_TRUE(c);
    // This lookup finds nothing, so each of the five states reports its clip as missing.
    m.setController(c, [](const std::string&) { return nullptr; });
    EXPECT_EQ(m.missingClips().size(), 5u);
    m.setTrigger("bite");
    m.advance(kDt);
    EXPECT_EQ(m.currentStateName(), "Bite");
    // Bite leaves at exitTime 1.0, a share of the clip's length. Without a clip there is no length
    // to wait for, so the next step already returns to Idle.
    m.advance(kDt);
    EXPECT_EQ(m.currentStateName(), "Idle") << "a state with nothing to play counts as finished";
}

TEST(Animator, BadControllersSayWhereAndWhy) {
    // Pairs a faulty controller with a piece of the message it must produce, mostly the place as a
    // path such as states[0].name. Each text has to be sound up to its own fault, or another error
    // would be reported first.
    struct Case { const char* text; const char* error; } cases[] = {
        {"{", "not valid JSON"},
        {R"({"states": []})", "states: needs"},
        {R"({"states": [{"clip": "a"}]})", "states[0].name"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState"},
        {R"({"parameters": [{"name": "p", "type": "double"}], "states": [{"name": "A"}]})", "parameters[0].type"},
        {R"({"states": [{"name": "A", "speedParameter": "q"}]})", "states[0].speedParameter"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})", "transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Q", "to": "A", "exitTime": 1}]})", "transitions[0].from"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "fire every frame"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "f", "mode": "if"}]}]})", "does not apply"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "f", "mode": "greater"}]}]})", ".value"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "t", "mode": "ifNot"}]}]})", "only tested with if"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(parseAnimatorController(c.text, "animators/Bad.json", err)) << c.text;
        EXPECT_NE(err.find("animators/Bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(Animator, MutatedControllersNeverCrashAndWhatLoadsRuns) {
    // The fixed seed gives the same number sequence on each run.
    std::mt19937 rng(7);
    int accepted = 0;
    const std::string good = kHound;
    for (int i = 0; i < 2000; ++i) {
        std::string t = good;
        // Makes one to four edits and stops once the text is empty, since the modulo by t.size()
        // would then divide by zero.
        for (int e = 0, n = 1 + int(rng() % 4); e < n && !t.empty(); ++e) {
            std::size_t at = rng() % t.size();
            switch (rng() % 3) {
                // The literal has 31 characters and a terminating zero, so index 31 writes a NUL
                // byte into the text.
                case 0: t[at] = "{}[]\",:0123456789.-aefilnrstuy "[rng() % 32]; break;
                // erase cuts the count down to what is left, so a position near the end is
                // allowed.
                case 1: t.erase(at, 1 + rng() % 12); break;
                case 2: t.insert(at, std::string(1 + rng() % 3, "[{\"1"[rng() % 4])); break;
            }
        }
        std::string err;
        auto c = parseAnimatorController(t, "fuzz", err);
        if (!c) {
            EXPECT_FALSE(err.empty());
            continue;
        }
        ++accepted;
        AnimatorMachine m;
        m.setController(c, [](const std::string&) { return nullptr; });
        // Tries three setters on each parameter without looking at its kind, as a call that does
        // not fit is refused.
        for (const auto& p : c->params) {
            m.setTrigger(p.name);
            m.setFloat(p.name, 1);
            m.setBool(p.name, true);
        }
        for (int f = 0; f < 5; ++f) m.advance(kDt);
        EXPECT_GE(m.currentState(), 0);
    }
    // Without this the test would also pass if each altered text were refused and no machine ever
    // ran.
    EXPECT_GT(accepted, 0);
}
