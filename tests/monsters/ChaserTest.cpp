// The chasing monsters (AI, AIMuvi, AIZvuk) and the one-shot MonstrDead volume, in a real headless
// engine: the player's damage handling takes the blows, the walk is a navigation agent.
#include "monsters/AI.h"
#include "monsters/MonstrDead.h"
#include "engine/kit/DamageHandler.h"
#include "engine/physics/Physics.h"
#include "tests/monsters/MonsterFixture.h"

namespace nr::test {

namespace {
// A chaser at the origin facing +Z. `fields` are added to its behaviour; `agentSpeed` 0 keeps it
// where it stands, so the distances of a test are exact. `body`: components put before the rest.
std::string chaser(const char* type = "AI", const std::string& fields = "", float agentSpeed = 3.5f,
                   const std::string& body = "") {
    // `fields` must begin with a comma and `body` must end with one, since both are pasted between
    // existing entries. The result is two objects, Mon and Chase, without a closing comma, so a
    // caller adds more by appending text that starts with one. The animation sits on the child
    // Model, which the behaviour reaches through its "anim" path.
    return R"({"name": "Mon", "tag": "Monstr", "components": [)" + body + R"(
                 {"type": "NavMeshAgent", "speed": )" + std::to_string(agentSpeed) + R"(, "acceleration": 40},
                 {"type": "AudioSource", "playOnAwake": false},
                 {"type": ")" + std::string(type) + R"(", "anim": "Mon/Model", "attack": "hit_thud")" + fields + R"(}],
               "children": [{"name": "Model", "components": [{"type": "Animation", "playAutomatically": false,
                   "clips": ["monsters_ChaserIdle", "monsters_ChaserWalk", "monsters_ChaserAttack"]}]}]},
              {"name": "Chase", "components": [{"type": "AudioSource", "playOnAwake": false}]})";
}
// A place on the Z axis as JSON text; 1.5 gives "[0, 0, 1.500000]". With the monster at the
// origin, z is also the distance along the ground.
std::string at(float z) { return "[0, 0, " + std::to_string(z) + "]"; }
}  // namespace

// Reads a fight from the player's side: blows are worked out from lost health, not counted by the
// monster.
class Chasers : public MonsterTest {
protected:
    // Only for scenes whose monster is of kind "AI"; tests of the other kinds fetch their own
    // type.
    AI& ai() { return comp<AI>("Mon"); }
    float health() { return comp<DamageHandler>("Player").health(); }
    // The player starts with 1000 health and a blow costs 0.5, so 999.5 gives 1 and 998 gives 4.
    // Health lost in any other way would be counted as blows too.
    int blows() { return int(std::lround((1000.0f - health()) / 0.5f)); }
};

// [SECTION] ranges --------------------------------------------------------------------------------
struct Range { float start; bool chases; float later; bool stillChasing; };
class ChaserRanges : public Chasers, public ::testing::WithParamInterface<Range> {};

TEST_P(ChaserRanges, TheChaseStartsBelowChaseRangeAndEndsAboveGiveUpRange) {
    const Range r = GetParam();
    // Both the behaviour's push and the agent's speed are 0, so the distance changes only when the
    // test moves the player.
    open(chaser("AI", R"(, "moveSpeed": 0)", 0), at(r.start));
    frames(1);
    EXPECT_EQ(ai().chasing(), r.chases);
    // A row without a chase ends here, and its later distance is not used.
    if (!r.chases) return;
    EXPECT_EQ(comp<NavMeshAgent>("Mon").enabled(), false) << "the frame the chase starts leaves the agent off";
    place("Player", {0, obj("Mon").position().y, r.later});  // level with it: the distance is exact
    frames(1);
    EXPECT_EQ(ai().chasing(), r.stillChasing);
}

INSTANTIATE_TEST_SUITE_P(Table, ChaserRanges, ::testing::Values(
    Range{9.9f, true, 20.0f, true}, Range{9.9f, true, 20.1f, false}, Range{10.0f, false, 0, false}),
    [](const auto& i) { return "From" + std::to_string(int(i.param.start * 10)) + "To" + std::to_string(int(i.param.later * 10)); });

TEST_F(Chasers, TheFrameTheChaseStartsDoesNotMoveTheMonster) {
    // 8 is inside the chase range of 10 and outside the distance of 4 at which the monster stops,
    // so it has ground to walk.
    open(chaser(), at(8));
    frames(1);
    ASSERT_TRUE(ai().chasing());
    EXPECT_EQ(obj("Mon").position().z, 0.0f);
    frames(1);
    EXPECT_GT(obj("Mon").position().z, 0.04f) << "the walk begins in the next frame";
}

// [SECTION] blows ---------------------------------------------------------------------------------
TEST_F(Chasers, TheFirstBlowComesAtOnceAndTheNextEveryOneAndAHalfSeconds) {
    open(chaser("AI", "", 0), at(1.5f));
    frames(1);  // the chase starts
    EXPECT_EQ(blows(), 0);
    // The first frame only starts the chase; the blow falls in the second, with no wait before it.
    frames(1);
    EXPECT_EQ(blows(), 1);
    EXPECT_FLOAT_EQ(health(), 999.5f);
    EXPECT_EQ(comp<AudioSource>("Mon").oneShotCount(), 1);
    EXPECT_TRUE(comp<Animation>("Mon/Model").isPlaying("attack1"));
    // Frames last 1/60 s, so 89 of them stay just short of the 1.5 s wait and the two after them
    // pass it.
    frames(89);  // 1.483 s later: not yet
    EXPECT_EQ(blows(), 1);
    frames(2);
    EXPECT_EQ(blows(), 2);
    // Blows three and four are due 3.0 and 4.5 s after the first. The time passed by now is 91
    // frames plus 3.05 s, about 4.57 s, which leaves a few frames of slack for waits that end
    // between frames.
    seconds(3.05f);
    EXPECT_EQ(blows(), 4);
}

TEST_F(Chasers, APlayerThreeUnitsAwayIsNeverHitAndTheMonsterStopsForGoodAtFour) {
    open(chaser(), at(8));
    // Enough time to cover the 4 units from 8 down to the stopping distance.
    seconds(3);
    const Vec3 stopped = obj("Mon").position();
    // The monster moves in whole frames and can overstep the limit a little, hence the tolerance.
    EXPECT_NEAR(distance(stopped, obj("Player").position()), 4.0f, 0.12f) << "it stops at dontComeCloserRange";
    EXPECT_EQ(ai().moveSpeed, 0.0f);
    EXPECT_FALSE(comp<NavMeshAgent>("Mon").enabled());
    // 3 is closer than the stopping distance yet out of reach of a blow, so the monster neither
    // walks nor strikes.
    place("Player", stopped + Vec3{0, 0, 3});
    seconds(10);
    EXPECT_EQ(blows(), 0);
    EXPECT_LT(distance(obj("Mon").position(), stopped), 1e-3f) << "it waits where it stopped";
    // The player runs off: the agent follows, the forward push stays 0 for good.
    place("Player", stopped + Vec3{0, 0, 12});
    // One frame for the chase to take up the new distance before the walk is measured; 12 is still
    // below the 20 at which it would give up.
    frames(1);
    const Vec3 before = obj("Mon").position();
    seconds(0.5f);
    EXPECT_EQ(ai().moveSpeed, 0.0f);
    float walked = distance(obj("Mon").position(), before);
    EXPECT_GT(walked, 0.5f);
    // At 3.5 units a second, half a second allows 1.75, and 0.05 is added for rounding to frames.
    // A forward push on top of the agent would go over this.
    EXPECT_LT(walked, 3.5f * 0.5f + 0.05f) << "only the agent's speed, no push on top";
}

// A blow needs a clear line: a player within attackRange beyond a thin wall is not hit. With a body
// of its own (as the prefab has) the line runs from its middle; without, from its feet lifted.
struct Reach { const char* kind; bool body; bool wall; int blows; };
class ChaserReach : public Chasers, public ::testing::WithParamInterface<Reach> {};

TEST_P(ChaserReach, ABlowLandsOnlyWhereNothingSolidStandsBetween) {
    const Reach r = GetParam();
    // Ends with a comma because it is placed ahead of the other components.
    const std::string body = r.body ? R"({"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                                         {"type": "Rigidbody", "isKinematic": true},)" : "";
    // The wall fills z from 0.75 to 0.85, between the monster at 0 and the player at 1.6. It
    // stands from the ground to a height of 2, so it crosses the line whether that starts at the
    // body's middle or at the lifted feet.
    const std::string wall = r.wall ? R"(, {"name": "Wall", "position": [0, 1, 0.8], "components": [
                                           {"type": "BoxCollider", "size": [4, 2, 0.1]}]})" : "";
    open(chaser(r.kind, R"(, "moveSpeed": 0)", 0, body) + wall, at(1.6f));
    // Time for exactly two blows: the third would be due only about 3 s after the first.
    seconds(2);  // the chase starts; blows are due at once and 1.5 s later
    EXPECT_EQ(blows(), r.blows);
    const std::string k = r.kind;
    // The kinds are separate types, so the component has to be fetched by the one this row placed.
    const float next = k == "AIMuvi" ? comp<AIMuvi>("Mon").attackTime()
                     : k == "AIZvuk" ? comp<AIZvuk>("Mon").attackTime() : ai().attackTime();
    EXPECT_EQ(next > 0, r.blows > 0) << "a blow a wall keeps off is not struck at all: no wait after it";
}

// AI runs through all four pairings of body and wall, since the line's starting point depends on
// the body; the other two kinds are checked only for being stopped by the wall.
INSTANTIATE_TEST_SUITE_P(Table, ChaserReach, ::testing::Values(
    Reach{"AI", true, false, 2}, Reach{"AI", true, true, 0}, Reach{"AI", false, false, 2}, Reach{"AI", false, true, 0},
    Reach{"AIMuvi", true, true, 0}, Reach{"AIZvuk", true, true, 0}),
    [](const auto& i) {
        return std::string(i.param.kind) + (i.param.body ? "Body" : "Bare") + (i.param.wall ? "ThinWall" : "OpenGround");
    });

// [SECTION] the kinds -----------------------------------------------------------------------------
struct Turn { const char* kind; bool turns; };
class ChaserTurns : public Chasers, public ::testing::WithParamInterface<Turn> {};

TEST_P(ChaserTurns, OnlyTheKindsThatTurnFaceThePlayerByThemselves) {
    // The player stands to one side, about 6.7 units away and so within chase range. Neither push
    // nor agent moves the monster, which leaves turning as the only change to see.
    open(chaser(GetParam().kind, R"(, "moveSpeed": 0)", 0), "[6, 0, 3]");
    seconds(2);
    float yaw = obj("Mon").eulerAngles().y;
    // Yaw 0 faces +Z, so the angle is atan2(x, z), here about 63.4 degrees. The 2 degrees allow
    // for a turn that is still closing in.
    if (GetParam().turns) EXPECT_NEAR(yaw, std::atan2(6.0f, 3.0f) * kRad2Deg, 2.0f);
    else EXPECT_NEAR(yaw, 0.0f, 1e-3f);
    // Facing the player turns the monster about the vertical alone; it must not tip forward or
    // back.
    EXPECT_NEAR(obj("Mon").eulerAngles().x, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, ChaserTurns, ::testing::Values(
    Turn{"AI", true}, Turn{"AIMuvi", false}, Turn{"AIZvuk", true}),
    [](const auto& i) { return std::string(i.param.kind); });

// The blow's sound plays at the kind's volume whatever its source's own; a silent source stays silent.
struct HitSound { const char* kind; float sourceVolume; float heard; };
class ChaserHitSounds : public Chasers, public ::testing::WithParamInterface<HitSound> {};

TEST_P(ChaserHitSounds, TheBlowSoundsAtTheKindsVolume) {
    const HitSound h = GetParam();
    open(chaser(h.kind, "", 0), at(1.5f));
    // Set before the first frame, so the blow in the second already finds this volume.
    comp<AudioSource>("Mon").volume = h.sourceVolume;
    frames(2);  // the chase starts, then the first blow
    // The blow and its single sound are made sure of first, so the volume read below belongs to
    // that sound.
    ASSERT_EQ(blows(), 1);
    ASSERT_EQ(comp<AudioSource>("Mon").oneShotCount(), 1);
    EXPECT_NEAR(comp<AudioSource>("Mon").oneShotVolume(), h.heard, 1e-5f);
}

// AI and AIZvuk are heard at 0.7 and AIMuvi at 0.3, whether the source is louder or quieter than
// that. A source at 0 is the exception and stays at 0.
INSTANTIATE_TEST_SUITE_P(Table, ChaserHitSounds, ::testing::Values(
    HitSound{"AI", 1.0f, 0.7f}, HitSound{"AI", 0.35f, 0.7f}, HitSound{"AIZvuk", 0.5f, 0.7f},
    HitSound{"AIMuvi", 1.0f, 0.3f}, HitSound{"AIMuvi", 0.6f, 0.3f}, HitSound{"AI", 0.0f, 0.0f}),
    [](const auto& i) { return std::string(i.param.kind) + "Source" + std::to_string(int(i.param.sourceVolume * 100)); });

TEST_F(Chasers, AIMuviTakesWholeNumbersForItsSpeedAndRanges) {
    auto r = loadSceneText(R"({"objects": [{"name": "M", "components": [{"type": "AIMuvi", "chaseRange": 9.5}]}]})",
                           "muvi.json", "Muvi");
    EXPECT_FALSE(r.errors.empty()) << "a fraction is refused where the kind keeps whole numbers";
}

TEST_F(Chasers, AIZvukPlaysItsChaseSoundWhenTheChaseStartsAndStopsItWhenItGivesUp) {
    // SaundLevel names the separate object Chase, so the chase sound has its own source and can be
    // counted and stopped apart from the monster's blows.
    open(chaser("AIZvuk", R"(, "moveSpeed": 0, "ASound": "hound_growl", "SaundLevel": "Chase")", 0), at(9));
    frames(1);
    ASSERT_TRUE(comp<AIZvuk>("Mon").chasing());
    EXPECT_EQ(comp<AudioSource>("Chase").oneShotCount(), 1);
    // 25 is past the give-up range of 20.
    place("Player", {0, 0, 25});
    frames(1);
    EXPECT_FALSE(comp<AIZvuk>("Mon").chasing());
    EXPECT_FALSE(comp<AudioSource>("Chase").isPlaying());
}

// [SECTION] MonstrDead ----------------------------------------------------------------------------
TEST_F(Chasers, ASecondMonsterInAMonstrDeadVolumeChangesNothing) {
    // The volume reaches from z 9 to 11, and both monsters start outside it at the origin. On
    // begins inactive and Off active, so a single firing shows on both.
    open(R"({"name": "Gate", "position": [0, 0, 10], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                {"type": "MonstrDead", "onl": "On", "offl": "Off"}]},
            {"name": "On", "active": false}, {"name": "Off"},
            {"name": "M1", "tag": "Monstr", "position": [0, 0, 0], "components": [
                {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
            {"name": "M2", "tag": "Monstr", "position": [0, 0, 0], "components": [
                {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]})");
    frames(2);
    // The player enters first to show that being inside is not enough without the Monstr tag.
    place("Player", {0, 0, 10});  // not a monster
    frames(2);
    EXPECT_FALSE(obj("On").activeSelf());
    place("M1", {0, 0.5f, 10});
    frames(2);
    EXPECT_TRUE(obj("On").activeSelf());
    EXPECT_FALSE(obj("Off").activeSelf());
    // The volume removes itself after firing, which is what makes it work once.
    EXPECT_EQ(engine->scene()->find("Gate"), nullptr);
    // Switched back by hand, so that a second firing would show as On becoming active again.
    obj("On").setActive(false);
    place("M2", {0, 0.5f, 10});
    frames(2);
    EXPECT_FALSE(obj("On").activeSelf());
}

}  // namespace nr::test
