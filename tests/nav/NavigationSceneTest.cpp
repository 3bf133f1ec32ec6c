/*
 * Runs navigation end to end: the fixture opens the NavWalk scene in a real engine, and the tests
 * query paths or give agents destinations and then advance frames. Navigation state is reached
 * through static calls, so the fixture points the mesh cache at a fresh directory before the
 * engine opens the scene and puts the default back afterwards. Agents move only as frames run,
 * which is why most checks on positions follow a count of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"

using namespace nr;

namespace {

// Sixty frames make one second, so counts such as 60 * 6 read as seconds.
constexpr float kDt = 1.0f / 60.0f;

struct NavScene : ::testing::Test {
    std::filesystem::path cache;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array. A new
        // directory for each test means the first open cannot find a mesh cached by another test.
        char tmpl[] = "/tmp/nr-navscene-XXXXXX";
        cache = mkdtemp(tmpl);
        Navigation::setCacheDirectory(cache.string());
        open();
    }
    void TearDown() override {
        // The engine goes before its cache directory is switched and deleted. The directory
        // setting is static and would otherwise outlive this test.
        engine.reset();
        Navigation::setCacheDirectory(nav::defaultCacheDir());
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }
    void open() {
        // Destroys the old engine first; assigning alone would construct the new one while the old
        // still lived.
        engine.reset();
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_TEST_DIR) + "/fixtures/nav_walk"};
        engine = std::make_unique<Engine>(cfg);
        // A failed ASSERT here returns from open() only; the calling test carries on.
        ASSERT_TRUE(engine->openScene("NavWalk"));
    }
    Object* obj(const char* path) { return engine->scene()->find(path); }
    // The path must name an object in the scene, because the result of the lookup is dereferenced
    // unchecked.
    NavMeshAgent* agent(const char* path) { return obj(path)->get<NavMeshAgent>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kDt);
    }
};

// Distance on the floor plane. Height is left out because an agent's origin may sit above the
// floor, as Jumper's does by 1.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST_F(NavScene, BuildsTheMeshFromTheSceneSourcesWhenItOpens) {
    NavigationStats s = Navigation::stats();
    EXPECT_TRUE(s.hasMesh);
    EXPECT_FALSE(s.fromCache);
    EXPECT_EQ(s.links, 1);
    EXPECT_EQ(s.agents, 2);
    EXPECT_GT(s.polygons, 3);
    struct Case {
        const char* what;
        Vec3 from, to;
        // One bit per area: 1 admits area 0, 2 admits only area 1, and -1, used further down,
        // admits every area.
        int mask;
        NavPathStatus want;
    } cases[] = {
        {"round the L", {1.5f, 0, 1.5f}, {18.5f, 0, 18.5f}, 1, NavPathStatus::Complete},
        {"over the one-way link", {2, 0, 33}, {17, 0, 33}, 1, NavPathStatus::Complete},
        {"back against the link", {17, 0, 33}, {2, 0, 33}, 1, NavPathStatus::Partial},
        {"to the island", {1.5f, 0, 1.5f}, {4, 0, 50}, 1, NavPathStatus::Partial},
        {"to a hidden floor", {4, 0, 50}, {4, 0, 60}, 1, NavPathStatus::Invalid},
        {"across the plane-collider island", {1.8f, 0, 47.8f}, {6.2f, 0, 52.2f}, 1, NavPathStatus::Complete},
        {"off the island's edge", {4, 0, 50}, {4, 0, 54}, 1, NavPathStatus::Invalid},
        {"from nowhere", {100, 0, 100}, {1.5f, 0, 1.5f}, 1, NavPathStatus::Invalid},
        {"area 0 masked out", {1.5f, 0, 1.5f}, {18.5f, 0, 18.5f}, 2, NavPathStatus::Invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(Navigation::calculatePath(c.from, c.to, c.mask), c.want) << c.what;
    Vec3 hit;
    EXPECT_TRUE(Navigation::samplePosition({5, 1, 1.5f}, &hit, 2));
    EXPECT_NEAR(hit.y, 0, 0.15f);
    // The corridor's nearer leg starts at x = 17, 12 away from this point and far beyond the
    // search radius of 2.
    EXPECT_FALSE(Navigation::samplePosition({5, 1, 20}, &hit, 2));
}

TEST_F(NavScene, AgentWalksTheCorridorByOperationNameAndWritesItsTransform) {
    Object* walker = obj("Walker");
    // As scene data or a script would: the operation by name.
    EXPECT_EQ(sendMessage(walker, "setDestination", Value::of(Vec3{18.5f, 0, 18.5f})), 1);
    NavMeshAgent* a = agent("Walker");
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
    Value v;
    ASSERT_TRUE(readField(*a, "remainingDistance", v));
    EXPECT_GT(v.f, 30.0f);
    float fastest = 0;
    // Fifteen seconds at the top speed of 3.5 allow 52.5 units of walking, which leaves time to
    // arrive and settle.
    for (int i = 0; i < 60 * 15; ++i) {
        engine->frame(kDt);
        fastest = std::max(fastest, a->velocity().length());
        Vec3 p = walker->position();
        // The L is two strips 3 wide and 20 long, widened here by 0.05 for rounding. They overlap
        // at the corner, so being in either is enough.
        bool legA = p.x >= -0.05f && p.x <= 20.05f && p.z >= -0.05f && p.z <= 3.05f;
        bool legB = p.x >= 16.95f && p.x <= 20.05f && p.z >= -0.05f && p.z <= 20.05f;
        ASSERT_TRUE(legA || legB) << "left the corridor at " << p.x << "," << p.z;
    }
    EXPECT_NEAR(fastest, 3.5f, 0.05f);
    EXPECT_LE(flat(walker->position(), {18.5f, 0, 18.5f}), 1.0f);
    // Together with the line above, this pins the halt to between 0.9 and 1.0 short of the target:
    // the agent neither stops early nor walks onto it.
    EXPECT_GE(flat(walker->position(), {18.5f, 0, 18.5f}), 0.9f);
    EXPECT_LT(a->remainingDistance(), a->stoppingDistance);
    EXPECT_NEAR(walker->forward().z, 1.0f, 0.02f);  // turned up the north leg
    ASSERT_TRUE(readField(*a, "pathStatus", v));
    EXPECT_EQ(v.i, 0);

    // Stop keeps the path; a shove moves it along the floor and it walks back.
    a->stop();
    EXPECT_TRUE(a->isStopped());
    // A stopped agent still accepts a destination and plans the path, but stays put until
    // resume().
    a->setDestination({18.5f, 0, 5});
    frames(30);
    Vec3 held = walker->position();
    frames(30);
    EXPECT_EQ(walker->position(), held);
    EXPECT_TRUE(a->hasPath());
    walker->setPosition(held + Vec3{-0.5f, 0, 0});
    frames(1);
    EXPECT_NEAR(walker->position().x, held.x - 0.5f, 1e-3f);
    a->resume();
    // From about z = 17.5 back to within 1 of z = 5 is some 11.5 units, a little over 3 seconds at
    // 3.5, so 6 seconds suffice.
    frames(60 * 6);
    EXPECT_LE(flat(walker->position(), {18.5f, 0, 5}), 1.0f);
    EXPECT_GE(flat(walker->position(), {18.5f, 0, 5}), 0.9f);
}

TEST_F(NavScene, AgentCrossesTheAuthoredLinkAndReportsItsEnds) {
    Object* jumper = obj("Jumper");
    NavMeshAgent* a = agent("Jumper");
    frames(1);
    EXPECT_NEAR(jumper->position().y, 1.0f, 0.15f);  // base offset above the floor
    ASSERT_TRUE(a->setDestination({17, 0, 33}));
    bool seen = false;
    nav::OffMeshLinkData link;
    // Ends on arrival or after 10 seconds; the distance check after the loop tells the two apart.
    for (int i = 0; i < 60 * 10 && flat(jumper->position(), {17, 0, 33}) > 0.05f; ++i) {
        engine->frame(kDt);
        if (a->isOnOffMeshLink() && !seen) {
            seen = true;
            // Copied on the first frame of the crossing, since the agent is off the link again by
            // the time the ends are checked.
            link = a->currentOffMeshLinkData();
        }
    }
    ASSERT_TRUE(seen);
    // The ends as authored, settled onto the floor they join.
    EXPECT_LT(flat(link.start, obj("Jump/From")->position()), 0.01f);
    EXPECT_LT(flat(link.end, obj("Jump/To")->position()), 0.01f);
    EXPECT_NEAR(link.start.y, 0, 0.15f);
    EXPECT_LT(flat(jumper->position(), {17, 0, 33}), 0.05f);
    EXPECT_FALSE(a->isOnOffMeshLink());
}

TEST_F(NavScene, SwitchingTheLinkOffCutsThePath) {
    OffMeshLink* link = obj("Jump")->get<OffMeshLink>();
    link->activated = false;
    // The switch is a plain field write, so a frame must run before the path query can reflect it.
    frames(1);
    // Partial, not Invalid: both points are still on the mesh, but the far one can no longer be
    // reached.
    EXPECT_EQ(Navigation::calculatePath({2, 0, 33}, {17, 0, 33}, -1), NavPathStatus::Partial);
    // Switched on again before hiding, so that the hidden object alone accounts for the next cut.
    link->activated = true;
    obj("Jump")->setActive(false);  // a hidden link is no link either
    frames(1);
    EXPECT_EQ(Navigation::calculatePath({2, 0, 33}, {17, 0, 33}, -1), NavPathStatus::Partial);
    obj("Jump")->setActive(true);
    frames(1);
    EXPECT_EQ(Navigation::calculatePath({2, 0, 33}, {17, 0, 33}, -1), NavPathStatus::Complete);
}

TEST_F(NavScene, DisabledAgentStandsAndForgetsItsPath) {
    NavMeshAgent* a = agent("Walker");
    ASSERT_TRUE(a->setDestination({15, 0, 1.5f}));
    a->setEnabled(false);
    // Read after disabling and before any frame, so the exact comparison below would catch even a
    // single step.
    Vec3 at = obj("Walker")->position();
    frames(30);
    EXPECT_EQ(obj("Walker")->position(), at);
    // Disabling drops the path, whereas stop() keeps it; a new destination is needed after
    // enabling.
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->setDestination({15, 0, 1.5f}));
    a->setEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->setDestination({15, 0, 1.5f}));
    frames(60 * 6);
    EXPECT_LE(flat(obj("Walker")->position(), {15, 0, 1.5f}), 1.0f);
}

TEST_F(NavScene, ReopeningTheSceneLoadsTheCachedMeshWithTheSameAnswers) {
    NavMeshPath first;
    ASSERT_EQ(Navigation::calculatePath({1.5f, 0, 1.5f}, {18.5f, 0, 18.5f}, -1, &first), NavPathStatus::Complete);
    // Copied before reopening, because stats() will then describe the second load.
    const std::string file = Navigation::stats().cacheFile;
    EXPECT_TRUE(std::filesystem::exists(file));
    open();
    EXPECT_TRUE(Navigation::stats().fromCache);
    EXPECT_EQ(Navigation::stats().cacheFile, file);
    NavMeshPath second;
    ASSERT_EQ(Navigation::calculatePath({1.5f, 0, 1.5f}, {18.5f, 0, 18.5f}, -1, &second), NavPathStatus::Complete);
    // Corners are compared with ==, without a tolerance: the cached mesh must reproduce the built
    // one's path.
    EXPECT_EQ(first.corners, second.corners);
}

TEST_F(NavScene, ATurnByScriptIsKeptWhileTheAgentStands) {
    Object* jumper = obj("Jumper");
    frames(2);
    // A behaviour tilts and turns the standing agent's object: nothing overwrites it.
    Quat turned = Quat::euler({10, 200, 0});
    jumper->setRotation(turned);
    frames(5);
    EXPECT_LT(angleBetween(jumper->rotation(), turned), 0.01f);
    // Walking again, the agent turns from there towards where it goes (+X), upright.
    ASSERT_TRUE(agent("Jumper")->setDestination({6, 0, 33}));
    frames(120);
    EXPECT_NEAR(jumper->forward().x, 1.0f, 0.02f);
    // The 10 degree tilt must be gone: had it stayed, up().y would be cos 10 = 0.985, well outside
    // this tolerance.
    EXPECT_NEAR(jumper->up().y, 1.0f, 1e-3f);
}
