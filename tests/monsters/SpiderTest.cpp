// Spiders in a real headless engine: Bullet bodies, ray probes, the seeded random source.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "monsters/SpiderMove.h"
#include "monsters/SpiderSpawn.h"
#include "tests/support/EngineTest.h"

namespace nr::test {

namespace {
// A room: floor at y 0, a wall facing the spider at z 1.5, a ceiling at y 1.2.
const char* kRoom = R"(
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
    {"name": "Wall", "position": [0, 1, 1.6], "components": [{"type": "BoxCollider", "size": [6, 2.4, 0.2]}]},
    {"name": "Ceiling", "position": [0, 1.3, 0], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]})";

// The shipped spider at a fixed size and pace; SpiderChoice 2 draws 1 every frame (a pace change
// to the same pace and no turns), so the walk is the probes' alone.
std::string spider(const std::string& at, const std::string& fields = "", const char* rotation = "[0, 0, 0]") {
    // The caller's fields land right behind the SpiderChoice of 2, so they must start with a
    // comma. The thread tests append a second SpiderChoice of 5 this way, which leaves the key in
    // the object twice with 5 last. Position and rotation go in as raw JSON arrays.
    return R"({"prefab": "monsters_spider", "name": "Spider", "position": )" + at + R"(, "rotation": )" + rotation +
           R"(, "overrides": {".": {"SpiderMove": {"MinSize": 0.3, "MaxSize": 0.3, "MinSpeed": 1, "MaxSpeed": 1,
                                                 "SpiderChoice": 2)" + fields + "}}}}";
}
}  // namespace

// Looks the spider up by the name "Spider" on every call, so a test must open a scene holding an
// object of that name first, and a second spider placed by hand needs another name.
class Spiders : public EngineTest {
protected:
    // Wraps a bare list of objects into a scene. The caller puts the commas between objects and
    // leaves none at the end.
    Scene& open(const std::string& objects) { return openText(R"({"objects": [)" + objects + "]}"); }
    SpiderMove& move() { return comp<SpiderMove>("Spider"); }
    Vec3 up() { return obj("Spider").up(); }
};

// [SECTION] walking ---------------------------------------------------------------------------------
TEST_F(Spiders, WalkFromTheFloorUpTheWallAndOntoTheCeiling) {
    // The floor's top is at y 0 (centre -0.1 plus half of 0.2), so the spider starts 1 cm above
    // it, 1.5 from the wall it faces.
    open(std::string(kRoom) + "," + spider("[0, 0.01, 0]"));
    // Which surface it clings to, by its own up axis; recorded in the order they come.
    std::vector<std::string> surfaces;
    bool everLost = false;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        Vec3 u = up();
        // Past 0.9 the up axis is within about 26 degrees of a surface's normal. In between, while
        // it turns from one surface to the next, the result is null and nothing is recorded. The
        // wall faces back towards the start, so clinging to it points up along -z.
        const char* on = u.y > 0.9f ? "floor" : u.z < -0.9f ? "wall" : u.y < -0.9f ? "ceiling" : nullptr;
        // Repeats in a row collapse into one entry, but a return to an earlier surface adds a new
        // one and fails the exact comparison below.
        if (on && (surfaces.empty() || surfaces.back() != on)) surfaces.push_back(on);
        everLost |= !move().touching();
    }
    EXPECT_EQ(surfaces, (std::vector<std::string>{"floor", "wall", "ceiling"}));
    EXPECT_FALSE(everLost) << "a probe touched something all the way";
    EXPECT_FALSE(comp<Rigidbody>("Spider").useGravity);
    EXPECT_GT(obj("Spider").position().y, 1.1f);
    EXPECT_LT(obj("Spider").position().z, 0.5f) << "it walked on along the ceiling";
}

TEST_F(Spiders, TwoSpidersMeetingHeadOnDoNotTurnAway) {
    open(std::string(kRoom) + "," + spider("[0, 0.01, -1]") + "," +
         R"({"prefab": "monsters_spider", "name": "Other", "position": [0, 0.01, -0.6], "rotation": [0, 180, 0],
             "overrides": {".": {"SpiderMove": {"MinSize": 0.3, "MaxSize": 0.3, "MinSpeed": 0, "MaxSpeed": 0, "SpiderChoice": 2}}}})");
    // At pace 1 the walker could cover 1.5 in this time against a gap of 0.4, so the two are sure
    // to meet. The other one has speed 0 and stays put.
    seconds(1.5f);
    EXPECT_GT(up().y, 0.99f) << "a front hit on a spider only marks contact";
    EXPECT_TRUE(move().touching());
}

TEST_F(Spiders, ASpiderReleasedInMidAirFallsUntilAProbeTouches) {
    // At y 0.8 it hangs 0.4 under the ceiling and 2.5 from the wall, out of the probes' reach on
    // every side.
    open(std::string(kRoom) + "," + spider("[0, 0.8, -1]"));
    frames(2);
    EXPECT_FALSE(move().touching());
    EXPECT_TRUE(comp<Rigidbody>("Spider").useGravity);
    seconds(1.5f);
    EXPECT_TRUE(move().touching());
    EXPECT_FALSE(comp<Rigidbody>("Spider").useGravity);
    EXPECT_LT(obj("Spider").position().y, 0.05f);
}

// [SECTION] the thread ----------------------------------------------------------------------------
TEST_F(Spiders, ASpiderOnTheCeilingLetsItselfDownOnAThreadAndLands) {
    // The half turn about x points its up axis down, so it begins clinging to the ceiling's
    // underside at y 1.2.
    open(std::string(kRoom) + "," + spider("[0, 1.2, 0]", R"(, "SpiderChoice": 5, "CanProduceSilk": true)", "[180, 0, 0]"));
    bool sawThread = false;
    float fixY = 0;
    // Ends on the first frame after the thread was seen on which the descent is over, or after 720
    // frames. Without sawThread it would end at once, since the spider is not yet descending at
    // the start.
    for (int i = 0; i < 60 * 12 && !(sawThread && !move().descending()); ++i) {
        frames(1);
        Object* thread = move().silk();
        if (!thread) continue;
        if (!sawThread) fixY = obj("Spider").position().y;
        sawThread = true;
        EXPECT_EQ(thread->name(), "SilkString");
        Vec3 at = obj("Spider").position();
        // One frame's travel plus rounding slack. The check allows two of these, because fixY is
        // read at the end of the frame in which the thread appears and can already be a step off
        // the fixing point.
        float step = move().speed() * kDt + 1e-4f;
        // The thread spans from where it is fixed to the spider, scaled to half that distance.
        EXPECT_NEAR(thread->localScale().y * 2, distance(Vec3{at.x, fixY, at.z}, at), 2 * step + 0.02f);
        EXPECT_NEAR(thread->localScale().x, 0.02f, 1e-6f);
        EXPECT_GT(obj("Spider").up().y, 0.99f) << "it hangs turned over, its below probe looking down";
    }
    // The checks in the loop run only on frames with a thread, so without this the test could pass
    // having checked nothing.
    ASSERT_TRUE(sawThread);
    EXPECT_FALSE(move().descending());
    frames(1);
    EXPECT_EQ(engine->scene()->findByName("SilkString"), nullptr) << "the thread goes when it lands";
    EXPECT_LT(obj("Spider").position().y, 0.15f);
    EXPECT_TRUE(move().touching());
}

TEST_F(Spiders, ADescentBlockedBelowTheProbesReachEndsAfter101FramesWithoutProgress) {
    // A pane the body lands on that rays do not see ("Ignore Raycast").
    open(std::string(kRoom) + R"(, {"name": "Pane", "layer": 2, "position": [0, 0.85, 0],
             "components": [{"type": "BoxCollider", "size": [2, 0.02, 2]}]},)" +
         spider("[0, 1.2, 0]", R"(, "SpiderChoice": 5, "CanProduceSilk": true)", "[180, 0, 0]"));
    int descending = 0, longest = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        frames(1);
        // Counts the current run of descending frames and stores it once the run ends. A descent
        // still going after 600 frames leaves longest at 0, and the assertion below fails.
        if (move().descending()) ++descending;
        else if (descending) { longest = std::max(longest, descending); descending = 0; }
        if (longest) break;
    }
    ASSERT_GT(longest, 101) << "it hung on, stuck";
    EXPECT_GT(obj("Spider").position().y, 0.8f) << "it ended the descent where it hangs, above the pane";
    EXPECT_EQ(move().silk(), nullptr);
}

TEST_F(Spiders, WithoutAThreadModelASpiderNeverDescendsAndSaysSoEachTime) {
    open(std::string(kRoom) + "," + spider("[0, 1.2, 0]", R"(, "SpiderChoice": 5, "CanProduceSilk": true, "SilkStringModel": null)", "[180, 0, 0]"));
    seconds(2);
    EXPECT_FALSE(move().descending());
    // More than three lines within two seconds show that the message comes with each attempt and
    // not just once.
    EXPECT_GT(logLines("There is no SilkString model assigned in the SpiderMove script!"), 3);
}

TEST_F(Spiders, AModelWithoutItsClipsIsReported) {
    open(R"({"name": "Model", "components": [{"type": "Animation"}]},
            {"name": "Bare", "components": [{"type": "SpiderMove", "SpiderModel": "Model", "CanProduceSilk": true}]},
            {"name": "Quiet", "components": [{"type": "SpiderMove", "SpiderModel": "Model"}]})");
    frames(1);
    // Both spiders need the walk clip, so it is reported twice. The descent clip is reported for
    // Bare alone, the one with CanProduceSilk set.
    EXPECT_EQ(logLines("There's no animation attached to the spider model that's called 'Walk'"), 2);
    EXPECT_EQ(logLines("There's no animation attached to the spider model that's called 'Descent'"), 1);
    float s = comp<SpiderMove>("Bare").size();
    EXPECT_GE(s, 0.5f);
    EXPECT_LE(s, 4.0f);
    EXPECT_EQ(obj("Bare").localScale(), (Vec3{s, s, s}));
}

// [SECTION] spawning ------------------------------------------------------------------------------
struct Spawn { int max; int speed; int expected; };
class SpiderSpawns : public Spiders, public ::testing::WithParamInterface<Spawn> {};

TEST_P(SpiderSpawns, AtMostMaxSpiderAmountInItsLifetime) {
    open(std::string(kRoom) + R"(, {"name": "Nest", "position": [0, 0.05, 0]},
        {"name": "Spawner", "components": [{"type": "SpiderSpawn", "Spider": "monsters_spider", "SpawnLocation": "Nest",
            "MaxSpiderAmount": )" + std::to_string(GetParam().max) + R"(, "SpawnSpeed": )" + std::to_string(GetParam().speed) + "}]}");
    seconds(3);
    int spiders = int(engine->scene()->findAllWithTag("Spider").size());
    EXPECT_EQ(comp<SpiderSpawn>("Spawner").SpiderAmount, GetParam().expected);
    EXPECT_EQ(spiders, GetParam().expected);
}

// The lambda names the rows Max0Speed2 and Max3Speed2. GoogleTest needs unique names, so a new row
// must differ in max or speed.
INSTANTIATE_TEST_SUITE_P(Table, SpiderSpawns, ::testing::Values(
    Spawn{0, 2, 0},    // none at all
    Spawn{3, 2, 3}),   // a sure draw every frame, then the cap
    [](const auto& i) { return "Max" + std::to_string(i.param.max) + "Speed" + std::to_string(i.param.speed); });

// A nest makes its spiders hidden when it wakes; each let out comes out where the nest is then
// and starts as a new one would (its size drawn, its scale set), and hidden ones are not about.
TEST_F(Spiders, ALetOutSpiderStartsWhereTheNestIsNow) {
    open(std::string(kRoom) + R"(, {"name": "Nest", "position": [0, 0.05, 0]},
        {"name": "Spawner", "components": [{"type": "SpiderSpawn", "Spider": "monsters_spider", "SpawnLocation": "Nest",
            "MaxSpiderAmount": 2, "SpawnSpeed": 2}]})");
    frames(1);
    ASSERT_EQ(engine->scene()->findAllWithTag("Spider").size(), 1u);
    // Moved between the first and second release, so a spider placed at the nest's old position
    // would be told apart from one placed at the new one.
    obj("Nest").setPosition({2, 0.05, -1});
    frames(1);
    auto out = engine->scene()->findAllWithTag("Spider");
    ASSERT_EQ(out.size(), 2u);
    // Does not rely on the order of the tag search: the one closer to the nest's new place is
    // taken as the second.
    Object* second = distance(out[0]->position(), Vec3{2, 0.05f, -1}) < distance(out[1]->position(), Vec3{2, 0.05f, -1})
                         ? out[0] : out[1];
    EXPECT_LT(distance(second->position(), Vec3{2, 0.05f, -1}), 0.1f);
    frames(1);  // its start, the frame after it came out
    for (Object* o : out) {
        float s = o->get<SpiderMove>()->size();
        EXPECT_GE(s, 0.15f);
        EXPECT_LE(s, 0.4f);
        EXPECT_NEAR(o->localScale().x, s, 1e-6f);
    }
    frames(4);
    EXPECT_EQ(engine->scene()->findAllWithTag("Spider").size(), 2u) << "the cap holds";
}

TEST_F(Spiders, HoldingThePointerCreatesOneSpiderAFrameWhereItPoints) {
    // From height 1 at z -2, looking 30 degrees down, the centre ray lands at z = -2 + 1.732 =
    // -0.268.
    open(std::string(kRoom) + R"(, {"name": "Eye", "tag": "MainCamera", "position": [0, 1, -2], "rotation": [30, 0, 0],
            "components": [{"type": "Camera"}]},
        {"name": "Hand", "components": [{"type": "CreateSpidersOnKlick", "ObjectToCreate": "monsters_spider"}]})");
    engine->render().displayWidth = 640;
    engine->render().displayHeight = 360;
    frames(1);
    // Half of 640 by 360, the centre of the view.
    engine->input().pointerMoved({320, 180});
    engine->input().buttonEvent(0, true);
    frames(3);
    engine->input().buttonEvent(0, false);
    // Two more frames with the button up must add no spider, so the count stays at the three held
    // frames.
    frames(2);
    auto made = engine->scene()->findAllWithTag("Spider");
    ASSERT_EQ(made.size(), 3u);
    // The view's centre ray meets the floor 1 / tan(30°) ahead of the eye.
    EXPECT_NEAR(made[0]->position().z, -2 + 1 / std::tan(30 * kDeg2Rad), 0.25f);
}

TEST_F(Spiders, TheDefaultSpawnerReleasesAboutOneSpiderInNineteenFrames) {
    open(std::string(kRoom) + R"(, {"name": "Nest", "position": [0, 0.05, 0]},
        {"name": "Spawner", "components": [{"type": "SpiderSpawn", "Spider": "monsters_spider", "SpawnLocation": "Nest"}]})");
    // At one in nineteen, 1900 frames give about 100 spiders with a spread near 10, so 70 to 130
    // is about three spreads either way.
    frames(1900);
    int n = comp<SpiderSpawn>("Spawner").SpiderAmount;
    EXPECT_GT(n, 70);
    EXPECT_LT(n, 130);
    EXPECT_EQ(int(engine->scene()->findAllWithTag("Spider").size()), n);
}

}  // namespace nr::test
