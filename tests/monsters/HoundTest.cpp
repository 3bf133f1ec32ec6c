// The hound's state table, with its timings at their boundaries, in a real headless engine: the
// sensing volume is a trigger, the walk is a navigation agent.
#include "monsters/Infernal_Dog_AI.h"
#include "monsters/HoundJaws.h"
#include "engine/kit/DamageHandler.h"
#include "engine/physics/Physics.h"
#include "tests/monsters/MonsterFixture.h"

namespace nr::test {

namespace {
using State = Infernal_Dog_AI::State;

// Waypoints W0..W2 on a line; the hound's sensing reaches 6 m, its bite 4 m.
std::string hound(const std::string& extra = "", const char* waypoints = R"(["W0", "W1", "W2"])",
                  const std::string& children = "") {
    // The text has no enclosing brackets because open() splices it into its own "objects" array.
    // `extra` lands inside the Infernal_Dog_AI component right after the waypoint list, so it must
    // begin with a comma; an empty `children` leaves that key out altogether.
    return R"({"name": "W0", "position": [0, 0, -6]}, {"name": "W1", "position": [6, 0, -6]},
              {"name": "W2", "position": [6, 0, 0]},
              {"name": "Hound", "components": [
                 {"type": "NavMeshAgent", "stoppingDistance": 0.5, "acceleration": 40},
                 {"type": "SphereCollider", "isTrigger": true, "radius": 6},
                 {"type": "Animator", "controller": "monsters_Hound"},
                 {"type": "Infernal_Dog_AI", "patrolWayPoints": )" + std::string(waypoints) + extra + "}]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// Jaws reaching from 0.1 to 3.1 m in front of the hound, a bite there taking 100 of 1000.
const char* kJaws = R"({"name": "Jaws", "position": [0, 0.7, 1.6], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [1, 1.4, 3]},
    {"type": "HoundJaws", "damage": 100}]})";
}  // namespace

// The helpers look the hound up by the object name "Hound", so a test must call open(hound(...))
// before using them.
class Hound : public MonsterTest {
protected:
    Infernal_Dog_AI& dog() { return comp<Infernal_Dog_AI>("Hound"); }
    State state() { return dog().state(); }
    // Runs frames until the state is `s`; false after `limit` seconds.
    bool until(State s, float limit = 20) {
        // The state is read before each frame is run, so a state already reached costs no frame;
        // the check after the loop covers the last frame run. With frames of 1/60 s, a limit of 2
        // gives about 120 tries.
        for (int i = 0; i < int(limit / kDt); ++i) {
            if (state() == s) return true;
            frames(1);
        }
        return state() == s;
    }
};

// [SECTION] sensing --------------------------------------------------------------------------------
struct Sense { float health; State expected; };
class HoundSensing : public Hound, public ::testing::WithParamInterface<Sense> {};

TEST_P(HoundSensing, LowHealthFleesAndEnoughHealthChases) {
    // std::to_string writes plain decimals such as 25.500000, which JSON accepts as a number. The
    // leading comma is needed because hound() appends this text after the waypoint list.
    open(hound(R"(, "Health": )" + std::to_string(GetParam().health)));
    // open() puts the player at z = 30, far outside the 6 m volume, so the hound is first seen
    // patrolling and the later change can be put down to the player's arrival.
    frames(2);
    EXPECT_EQ(state(), State::Patrolling);
    place("Player", {0, 0, 5.5f});  // sensed, out of bite range
    frames(2);
    EXPECT_EQ(state(), GetParam().expected);
}

// GoogleTest needs distinct names within a suite. Multiplying by ten before the cut to int keeps
// 25.0 and 25.5 apart as Health250 and Health255; without it both would be Health25.
INSTANTIATE_TEST_SUITE_P(Table, HoundSensing, ::testing::Values(
    Sense{25.0f, State::Escape},   // 25 counts as low
    Sense{25.5f, State::Chase}, Sense{100.0f, State::Chase}, Sense{3.0f, State::Escape}),
    [](const auto& info) { return "Health" + std::to_string(int(info.param.health * 10)); });

TEST_F(Hound, TheFlightEndsAtAPointTenMetresFromThePlayerAndRegenerationTakesTwentyFiveSeconds) {
    open(hound(R"(, "Health": 25)"));
    frames(1);
    place("Player", {0, 0, 3});
    ASSERT_TRUE(until(State::Escape, 1));
    place("Player", {0, 0, 5.5f});  // stays out of the volume once the hound has run
    ASSERT_TRUE(until(State::Regenerate, 10));
    // Both positions are taken in the frame where Regenerate is first seen. The 0.6 m tolerance
    // leaves room for the agent's stoppingDistance of 0.5, which lets it halt short of the flight
    // point.
    Vec3 h = obj("Hound").position(), p = obj("Player").position();
    EXPECT_NEAR(distance(h, p), 10.0f, 0.6f) << "the flight point lies distanceToEscape from the player";
    int regenFrames = 0;
    // The cap of 2400 frames, 40 s at 60 frames a second, makes a hound that never recovers fail
    // the checks below instead of hanging the run.
    while (state() == State::Regenerate && regenFrames < 40 * 60) { frames(1); ++regenFrames; }
    EXPECT_EQ(state(), State::Patrolling);
    // Going from 25 to 100 in 25 s means 3 health a second, the same rate that bounds the
    // overshoot below: one step adds 3 * kDt, or 0.05 at 1/60 s.
    EXPECT_NEAR(regenFrames * kDt, 25.0f, 2 * kDt);
    EXPECT_GE(dog().Health, 100.0f);
    EXPECT_LT(dog().Health, 100.0f + 3 * kDt + 1e-3f) << "not clamped, but only one step over";
}

// [SECTION] the attack ----------------------------------------------------------------------------
TEST_F(Hound, TheFirstBiteComesAtOnceAndTheNextEveryThreeSecondsWhileInRange) {
    open(hound());
    frames(1);
    place("Player", {0, 0, 2});
    ASSERT_TRUE(until(State::Attack, 2));
    // Entering Attack and biting are separate frames: until() returns on the frame that shows the
    // new state, and the bite comes with the next one.
    EXPECT_EQ(logLines("hit"), 0);
    frames(1);
    EXPECT_EQ(logLines("hit"), 1) << "the first attack step bites";
    // Either sign is accepted, the parameter still set or the controller already in "Bite", so the
    // check does not depend on how soon the animator takes the transition.
    EXPECT_EQ(comp<Animator>("Hound").getBool("bite") || comp<Animator>("Hound").isInState("Bite"), true);
    // The 3 s between bites are 180 frames. 179 frames after the first bite the count must still
    // be one, and three more carry it past the mark.
    frames(179);
    EXPECT_EQ(logLines("hit"), 1) << "not before 3 s";
    frames(3);
    EXPECT_EQ(logLines("hit"), 2);
    // This ends about 9.13 s after the first bite, so the bites due at 6 s and 9 s have both been
    // added.
    seconds(6.1f);
    EXPECT_EQ(logLines("hit"), 4);
    EXPECT_EQ(state(), State::Attack) << "the sensing is ignored while attacking";
    // The scene has no Jaws child, and it is HoundJaws that does the damage; a "hit" in the log is
    // therefore no proof of harm.
    EXPECT_FLOAT_EQ(comp<DamageHandler>("Player").health(), 1000.0f) << "the bite itself hurts nobody";
}

// The bite's harm: each bite reaches whoever stands in the jaws at that moment, not who walks in.
TEST_F(Hound, EachBiteHurtsAPlayerWhoStaysInItsJawsAndSparesOneWhoSteppedOut) {
    open(hound("", R"(["W0", "W1", "W2"])", kJaws));
    frames(1);
    auto health = [&] { return comp<DamageHandler>("Player").health(); };
    place("Player", {0, 0, 2});
    ASSERT_TRUE(until(State::Attack, 2));
    frames(1);
    EXPECT_EQ(logLines("hit"), 1);
    EXPECT_FLOAT_EQ(health(), 900.0f) << "the first bite, the player in the jaws";
    // Stops just past the second bite at 3 s, well before the third at 6 s. The later waits keep
    // to the same rhythm, so each covers exactly one bite.
    seconds(3.05f);
    EXPECT_EQ(logLines("hit"), 2);
    EXPECT_FLOAT_EQ(health(), 800.0f) << "he stayed: bitten again, with no new entry";
    // The player's box is 0.6 m deep, so its near face is at 3.5 m, clear of the jaws' end at 3.1
    // m, while his position stays inside the 4 m bite range.
    place("Player", {0, 0, 3.8f});  // within bite range, beyond the jaws' reach
    seconds(3);
    EXPECT_EQ(logLines("hit"), 3);
    EXPECT_FLOAT_EQ(health(), 800.0f) << "a bite at the air";
    place("Player", {0, 0, 2});
    seconds(3.1f);
    EXPECT_EQ(logLines("hit"), 4);
    EXPECT_FLOAT_EQ(health(), 700.0f);
    // bites() also counts the one that met empty air, hurts() does not: four against three, which
    // agrees with 1000 - 3 * 100 = 700.
    EXPECT_EQ(comp<HoundJaws>("Hound/Jaws").bites(), 4);
    EXPECT_EQ(comp<HoundJaws>("Hound/Jaws").hurts(), 3);
}

// The jaws' box ignores walls; the bite does not. The player stands in the box either way, with
// or without a thin wall between him and the hound's head.
struct Wall { const char* name; bool wall; float health; };
class HoundBehindAWall : public Hound, public ::testing::WithParamInterface<Wall> {};

TEST_P(HoundBehindAWall, BitesOnlyWhomItCanReach) {
    // The wall fills z = 1.15 to 1.25, between the hound and the player's near face at 1.7, and is
    // 2.5 m high from the floor. The leading comma lets it follow hound()'s objects.
    const std::string wall = R"(, {"name": "Wall", "position": [0, 1.25, 1.2], "components": [
        {"type": "BoxCollider", "size": [4, 2.5, 0.1]}]})";
    open(hound("", R"(["W0", "W1", "W2"])", kJaws) + (GetParam().wall ? wall : ""));
    frames(1);
    place("Player", {0, 0, 2});
    ASSERT_TRUE(until(State::Attack, 2));
    seconds(3.1f);
    auto& jaws = comp<HoundJaws>("Hound/Jaws");
    EXPECT_EQ(logLines("hit"), 2);
    EXPECT_TRUE(jaws.occupied()) << "the box reaches him either way";
    EXPECT_FLOAT_EQ(comp<DamageHandler>("Player").health(), GetParam().health);
    // With the player in the box at both bites, each one counts as either a hurt or a blocked one.
    // Open ground gives 2 + 0 and health 800; the wall gives 0 + 2 and leaves 1000.
    EXPECT_EQ(jaws.hurts() + jaws.blocked(), 2);
    EXPECT_EQ(jaws.blocked(), GetParam().wall ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HoundBehindAWall, ::testing::Values(
    Wall{"OpenGround", false, 800.0f}, Wall{"ThinWall", true, 1000.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hound, JawsWithoutATriggerVolumeSaySo) {
    // This Jaws child has no BoxCollider. The message must appear once although two frames run,
    // and it names the object by its path.
    open(hound("", R"(["W0", "W1", "W2"])", R"({"name": "Jaws", "components": [{"type": "HoundJaws"}]})"));
    frames(2);
    EXPECT_EQ(logLines("HoundJaws on \"Hound/Jaws\" needs a trigger collider on the same object"), 1);
}

TEST_F(Hound, ShortAbsencesFromBiteRangeAddUpToTheChase) {
    open(hound());
    frames(1);
    place("Player", {0, 0, 2});
    ASSERT_TRUE(until(State::Attack, 2));
    frames(1);
    place("Player", {0, 0, 5});  // out of bite range, still in the sensing volume
    seconds(0.6f);
    place("Player", {0, 0, 2});
    // A full second in range must neither clear the 0.6 s already counted nor add to it.
    seconds(1.0f);
    EXPECT_EQ(state(), State::Attack);
    EXPECT_NEAR(dog().chaseTimer(), 0.6f, 1.5f * kDt) << "kept while the player is in range";
    place("Player", {0, 0, 5});
    // The chase begins after 1 s of absence in total, and 0.6 s are already counted. This stops
    // about two frames short of the remaining 0.4 s; the three frames below cross the limit.
    frames(int(0.4f / kDt) - 2);
    EXPECT_EQ(state(), State::Attack);
    frames(3);
    EXPECT_EQ(state(), State::Chase);
    EXPECT_FLOAT_EQ(dog().chaseTimer(), 0.0f);
}

// [SECTION] hits ----------------------------------------------------------------------------------
TEST_F(Hound, AHitOfAHundredKillsAFreshHoundForGood) {
    open(hound());
    frames(2);
    // The state is checked with no frame in between, so the handler has to make the change during
    // sendMessage itself.
    sendMessage(&obj("Hound"), "GetDamage", Value::of(100));
    EXPECT_EQ(state(), State::Death);
    EXPECT_FLOAT_EQ(dog().Health, 0.0f);
    // The player is still at z = 30, outside the sensing volume, so the target can have come from
    // the hit alone.
    EXPECT_EQ(dog().player(), &obj("Player")) << "a hit takes the player as the target";
    EXPECT_TRUE(comp<NavMeshAgent>("Hound").isStopped());
    frames(30);
    EXPECT_EQ(obj("Hound").get<Collider>(), nullptr) << "the sensing volume is removed";
    EXPECT_TRUE(comp<Animator>("Hound").isInState("Death"));
    // A later hit must not start the pause-and-resume that would set the corpse walking.
    sendMessage(&obj("Hound"), "GetDamage", Value::of(10));
    seconds(1);
    EXPECT_TRUE(comp<NavMeshAgent>("Hound").isStopped());
    EXPECT_FLOAT_EQ(dog().Health, 0.0f);
    place("Player", {0, 0, 2});
    frames(5);
    EXPECT_EQ(state(), State::Death);
}

TEST_F(Hound, AHitChasesThenFleesAtTheThresholdAndPausesTheAgent) {
    open(hound());
    frames(2);
    // A fresh hound has 100 health: 74 leaves 26, just above the limit, and the further hit of 1
    // brings it to 25, which already counts as low.
    sendMessage(&obj("Hound"), "GetDamage", Value::of(74));
    EXPECT_EQ(state(), State::Chase);
    EXPECT_TRUE(comp<NavMeshAgent>("Hound").isStopped()) << "StopAndResume holds the agent";
    sendMessage(&obj("Hound"), "GetDamage", Value::of(1));
    EXPECT_EQ(state(), State::Escape);
    EXPECT_FLOAT_EQ(dog().Health, 25.0f);
}

// [SECTION] patrol --------------------------------------------------------------------------------
TEST_F(Hound, TheWaypointIndexRunsRoundTheCircuit) {
    open(hound());
    std::vector<int> seen{0};
    // Only changes of the index are stored, so the time spent walking does not matter. The fourth
    // entry shows the wrap from 2 to 0, and 2400 frames bound the wait.
    for (int i = 0; i < 60 * 40 && seen.size() < 5; ++i) {
        frames(1);
        if (dog().wayPointIndex() != seen.back()) seen.push_back(dog().wayPointIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(Hound, WithOneWaypointTheHoundStaysThere) {
    open(hound("", R"(["W1"])"));
    seconds(10);
    // With a single entry the next index wraps back to 0. The 0.6 m below again allows for the
    // stopping distance of 0.5.
    EXPECT_EQ(dog().wayPointIndex(), 0);
    EXPECT_LT(distance(obj("Hound").position(), obj("W1").position()), 0.6f);
    EXPECT_EQ(state(), State::Patrolling);
}

}  // namespace nr::test

// [SECTION] the figure's state machine --------------------------------------------------------------
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AssetCheck.h"

namespace nr::test {

TEST(HoundFigure, AStateMachineMayPlayAModelsClipsWhenTheModelIsThere) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of one
    // another's directory.
    fs::path root = fs::temp_directory_path() / ("nr-hound-figure-" + std::to_string(::getpid()));
    fs::create_directories(root / "animators");
    fs::create_directories(root / "models");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check reads the tree. One byte is enough as a model: "beast#Idle" must raise no error merely
    // because beast.glb exists.
    std::ofstream(root / "models" / "beast.glb") << "x";
    std::ofstream(root / "animators" / "Beast.json")
        << R"({"parameters": [], "states": [{"name": "A", "clip": "beast#Idle"}, {"name": "B", "clip": "ghost#Idle"}]})";
    auto errors = checkAnimationAndSoundAssets(root.string());
    // ASSERT rather than EXPECT, since the lines below index errors[0]. The index in "states[1]"
    // counts from zero and so means state B, whose model "ghost" has no file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where, "states[1].clip");
    EXPECT_NE(errors[0].what.find("ghost#Idle"), std::string::npos);
    fs::remove_all(root);
}

}  // namespace nr::test
