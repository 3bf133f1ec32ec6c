/*
 * Walks navigation agents over small generated meshes and checks their routes, timing, reported
 * state and handles. A typical test builds a mesh, gives its raw pointer to an AgentSet, adds an
 * agent and sets a goal; with a mesh in place the path is there at once, but walking happens in
 * the set's update. The mesh is declared before the set so that it outlives it. The walk helper
 * drives the updates until the agent rests, and its callback lets a test watch or alter the agent
 * after every step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/nav/Agent.h"
#include "tests/nav/NavFixtures.h"

using namespace nr;
using namespace nr::nav;
using namespace nr::navtest;

namespace {

// The loops count on this step: 60 updates are one simulated second.
constexpr float kDt = 1.0f / 60.0f;

// GoogleTest's ASSERT macros need a function returning void, so a failed build is recorded here
// with its message and a null pointer goes back. The caller has to assert the pointer itself to
// stop there.
std::unique_ptr<NavMesh> mesh(const BuildInput& in) {
    std::string err;
    auto m = NavMesh::build(in, {}, &err);
    EXPECT_TRUE(m) << err;
    return m;
}

// Leaves height out, so a goal given at y 0 still matches an agent standing on a mesh surface
// slightly above or below it.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Steps until the agent rests (no speed for half a second) or `seconds` pass; returns the time taken.
float walk(AgentSet& set, Agent& a, float seconds, const std::function<void(float)>& each = {}) {
    // Any movement sets still back to 0, so only an unbroken rest ends the walk. The returned time
    // includes that last half second, and an agent waiting at a link or stopped counts as resting
    // too.
    float t = 0, still = 0;
    while (t < seconds) {
        set.update(kDt);
        t += kDt;
        if (each) each(t);
        still = a.velocity().length() < 1e-4f ? still + kDt : 0;
        if (still > 0.5f) break;
    }
    return t;
}

}  // namespace

TEST(NavAgent, WalksTheLCorridorAndStopsWithinItsStoppingDistance) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    const Vec3 start{1.5f, 0, 1.5f}, goal{18.5f, 0, 18.5f};
    // A fresh set for each distance, so nothing carries over from one run to the next.
    for (float stopping : {0.0f, 1.0f, 2.5f}) {
        AgentSet set;
        set.setNavMesh(m.get());
        AgentParams p;
        p.speed = 3.5f;
        p.acceleration = 8;
        p.stoppingDistance = stopping;
        Agent& a = *set.get(set.add(start, p));
        ASSERT_TRUE(a.setDestination(goal));
        EXPECT_FALSE(a.pathPending());
        EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
        const float planned = a.remainingDistance();
        // The straight line from start to goal is about 24 m (17 by 17), while the two legs add up
        // to roughly 34, so 30 separates the two routes.
        EXPECT_GT(planned, 30.0f);  // round the bend, not across it
        bool leftFloor = false;
        float fastest = 0, worstRemaining = 0;
        float t = walk(set, a, 30, [&](float) {
            leftFloor |= !onLFloor(a.position(), 0.05f);
            fastest = std::max(fastest, a.velocity().length());
            // The remembered route must give what straightening the whole path again gives.
            Path full;
            full.corners = a.pathCorners();
            worstRemaining = std::max(worstRemaining, std::fabs(a.remainingDistance() - full.length()));
        });
        EXPECT_LT(worstRemaining, 0.01f) << stopping;  // a corner within 1 cm may be skipped
        EXPECT_FALSE(leftFloor) << stopping;
        // The 3 s allow for the half second of rest that walk adds and for speeding up, which
        // takes 3.5 / 8 = 0.44 s.
        EXPECT_LT(t, planned / p.speed + 3.0f) << stopping;  // no dawdling or detours
        EXPECT_LE(fastest, p.speed * 1.01f);
        EXPECT_GT(fastest, p.speed * 0.95f);
        const float d = flatDistance(a.position(), goal);
        EXPECT_LE(d, stopping + 0.01f) << stopping;
        // Together with the line above this makes a narrow band: for a stopping distance of 2.5
        // the agent must rest between 2.4 and 2.51 from the goal.
        EXPECT_GE(d, stopping - 0.1f) << stopping;  // stopped when it got there, did not walk on to the goal
        EXPECT_TRUE(a.hasPath());
        EXPECT_LE(a.remainingDistance(), stopping + 0.01f);
        // With a stopping distance of 0 nothing can be strictly below it, so that case is left
        // out.
        if (stopping > 0) {
            EXPECT_LT(a.remainingDistance(), stopping) << "'below the stopping distance' must hold on arrival";
        }
        // The remainder folds a full turn away, so a yaw of 359 counts as -1 and passes.
        EXPECT_NEAR(std::remainder(a.yaw(), 360.0f), 0.0f, 5.0f);  // facing up the north leg (+Z)
        // Rests there.
        Vec3 rest = a.position();
        for (int i = 0; i < 60; ++i) set.update(kDt);
        EXPECT_EQ(a.position(), rest);
    }
}

TEST(NavAgent, StopHaltsAtOnceAndResumeWalksOnAlongTheSamePath) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    Agent& a = *set.get(set.add({1.5f, 0, 1.5f}));
    ASSERT_TRUE(a.setDestination({18.5f, 0, 18.5f}));
    for (int i = 0; i < 120; ++i) set.update(kDt);
    // Makes sure the agent is really moving; otherwise the halt below would prove nothing.
    ASSERT_GT(a.velocity().length(), 1.0f);
    a.setStopped(true);
    // Checked before any update: stopping clears the speed in the call itself, without braking
    // over several steps.
    EXPECT_EQ(a.velocity().length(), 0.0f);
    const Vec3 at = a.position();
    const float left = a.remainingDistance();
    for (int i = 0; i < 90; ++i) set.update(kDt);
    EXPECT_EQ(a.position(), at);
    EXPECT_TRUE(a.isStopped());
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
    EXPECT_FLOAT_EQ(a.remainingDistance(), left);
    a.setStopped(false);
    walk(set, a, 30);
    EXPECT_LT(flatDistance(a.position(), {18.5f, 0, 18.5f}), 0.05f);
}

TEST(NavAgent, PartialAndInvalidDestinations) {
    auto m = mesh(rooms(false));
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    Agent& a = *set.get(set.add({2, 0, 4}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), PathStatus::Invalid);
    EXPECT_EQ(a.remainingDistance(), 0.0f);

    // Off every mesh: refused, nothing planned.
    EXPECT_FALSE(a.setDestination({100, 0, 100}));
    // A refused goal leaves the agent as it was, here still without a path.
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), PathStatus::Invalid);

    // The other room: the closest reachable place, reported partial, and it walks there.
    ASSERT_TRUE(a.setDestination({18, 0, 4}));
    EXPECT_EQ(a.pathStatus(), PathStatus::Partial);
    // The first room's walkable floor ends near x 7.5 and the agent stands at x 2, so the partial
    // path is about 5.5 m, measured to its own end and not to the goal asked for.
    EXPECT_NEAR(a.remainingDistance(), 7.5f - 2.0f, 0.3f);
    walk(set, a, 10);
    EXPECT_NEAR(a.position().x, 7.5f, 0.25f);
    EXPECT_EQ(a.pathStatus(), PathStatus::Partial);

    // An off-mesh goal after a good one keeps the good path.
    ASSERT_TRUE(a.setDestination({3, 0, 3}));
    // A NaN coordinate is refused just like a place off the mesh, and the destination kept is
    // still x 3.
    EXPECT_FALSE(a.setDestination({NAN, 0, 0}));
    EXPECT_FALSE(a.setDestination({100, 0, 100}));
    EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
    EXPECT_NEAR(a.destination().x, 3.0f, 1e-5f);
}

TEST(NavAgent, CrossesAnOffMeshLinkAtItsOwnSpeed) {
    auto m = mesh(gap(true));
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    AgentParams p;
    p.speed = 3;
    Agent& a = *set.get(set.add({2, 0, 3}, p));
    ASSERT_TRUE(a.setDestination({17, 0, 3}));
    ASSERT_EQ(a.pathStatus(), PathStatus::Complete);
    float linkTime = 0;
    bool sawLink = false, offPath = false;
    OffMeshLinkData seen;
    walk(set, a, 20, [&](float) {
        if (!a.isOnOffMeshLink()) return;
        if (!sawLink) {
            // Copied on the first step on the link, because the agent reports no valid link data
            // once it has left it.
            seen = a.currentOffMeshLink();
            // Parameters are read live, so the change applies from the next update on. The walking
            // speed of 3 is put back below, within a centimetre of the link's end at x 12.
            a.params.speed = 2;  // a jump runs at its own speed
        }
        sawLink = true;
        linkTime += kDt;
        offPath |= a.position().x < 6.0f || a.position().x > 12.01f || std::fabs(a.position().z - 3) > 0.7f;
        if (!a.isOnOffMeshLink() || a.position().x > 11.99f) a.params.speed = 3;
    });
    ASSERT_TRUE(sawLink);
    EXPECT_TRUE(seen.valid);
    EXPECT_EQ(seen.userId, 7u);
    EXPECT_NEAR(seen.start.x, 7, 0.01f);
    EXPECT_NEAR(seen.end.x, 12, 0.01f);
    EXPECT_FALSE(offPath);
    EXPECT_NEAR(linkTime, 5.0f / 2.0f, 0.35f);  // the 5 m link at 2 m/s, plus the step onto it
    EXPECT_FALSE(a.isOnOffMeshLink());
    EXPECT_FALSE(a.currentOffMeshLink().valid);
    EXPECT_LT(flatDistance(a.position(), {17, 0, 3}), 0.05f);
}

TEST(NavAgent, WaitsAtALinkTheGameAnimates) {
    auto m = mesh(gap(true));
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    AgentParams p;
    p.autoTraverseOffMeshLink = false;
    Agent& a = *set.get(set.add({2, 0, 3}, p));
    ASSERT_TRUE(a.setDestination({17, 0, 3}));
    // Returns early: the agent stands still at the link and so counts as resting after half a
    // second.
    walk(set, a, 10);
    ASSERT_TRUE(a.isOnOffMeshLink());
    EXPECT_LT(a.position().x, 8.0f);
    // Puts the agent at the link's far end at once, with no update in between, and its path goes
    // on from there.
    a.completeOffMeshLink();
    EXPECT_FALSE(a.isOnOffMeshLink());
    EXPECT_NEAR(a.position().x, 12, 0.01f);
    walk(set, a, 10);
    EXPECT_LT(flatDistance(a.position(), {17, 0, 3}), 0.05f);
}

TEST(NavAgent, OneWayLinkAndSwitchedOffLinkLeaveItOnItsSide) {
    auto oneWay = mesh(gap(false));
    ASSERT_TRUE(oneWay);
    AgentSet set;
    set.setNavMesh(oneWay.get());
    Agent& back = *set.get(set.add({17, 0, 3}));
    // The goal is accepted although the link does not lead this way. The path is then partial and
    // ends on the agent's own side.
    ASSERT_TRUE(back.setDestination({2, 0, 3}));
    EXPECT_EQ(back.pathStatus(), PathStatus::Partial);
    walk(set, back, 10);
    EXPECT_GE(back.position().x, 11.0f);

    // The link switched off while the agent walks to it: it replans and halts at the edge.
    auto both = mesh(gap(true));
    ASSERT_TRUE(both);
    AgentSet set2;
    set2.setNavMesh(both.get());
    Agent& a = *set2.get(set2.add({2, 0, 3}));
    ASSERT_TRUE(a.setDestination({17, 0, 3}));
    // Half a second of walking, so the agent has a complete path across the link and has not
    // reached it yet.
    for (int i = 0; i < 30; ++i) set2.update(kDt);
    // The change is made on the mesh and not through the set; the agent has to notice it in a
    // later update.
    both->setOffMeshConnectionActive(7, false);
    walk(set2, a, 10);
    EXPECT_EQ(a.pathStatus(), PathStatus::Partial);
    EXPECT_LE(a.position().x, 8.0f);
    EXPECT_FALSE(a.isOnOffMeshLink());
}

TEST(NavAgent, DestinationBeforeTheMeshIsPendingUntilItArrives) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    AgentSet set;
    Agent& a = *set.get(set.add({1.5f, 0, 1.5f}));
    EXPECT_FALSE(a.isOnNavMesh());
    // Without a mesh the goal is accepted and remembered, not refused. Planning waits for the
    // first update after a mesh is set.
    ASSERT_TRUE(a.setDestination({18.5f, 0, 1.5f}));
    EXPECT_TRUE(a.pathPending());
    // Infinite while pending, so a check for being closer than the stopping distance cannot take
    // an unplanned path for an arrival.
    EXPECT_TRUE(std::isinf(a.remainingDistance()));
    set.update(kDt);
    EXPECT_TRUE(a.pathPending());
    set.setNavMesh(m.get());
    set.update(kDt);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
    // Straight along the first leg, 18.5 - 1.5 = 17.
    EXPECT_NEAR(a.remainingDistance(), 17.0f, 0.2f);
    // The mesh going away forgets the polygons but not the goal.
    set.setNavMesh(nullptr);
    // Pending again as soon as the mesh is taken away, before any update.
    EXPECT_TRUE(a.pathPending());
    set.update(kDt);
    set.setNavMesh(m.get());
    walk(set, a, 20);
    EXPECT_LT(flatDistance(a.position(), {18.5f, 0, 1.5f}), 0.05f);
}

TEST(NavAgent, DisabledAgentNeitherMovesNorPlans) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    Agent& a = *set.get(set.add({1.5f, 0, 1.5f}));
    ASSERT_TRUE(a.setDestination({15, 0, 1.5f}));
    a.setEnabled(false);
    const Vec3 at = a.position();
    for (int i = 0; i < 60; ++i) set.update(kDt);
    EXPECT_EQ(a.position(), at);
    // Disabling drops the path. Enabling below puts the agent back on the mesh at once but does
    // not restore the route, so the goal has to be set again.
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.setDestination({15, 0, 1.5f}));
    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination({15, 0, 1.5f}));
    walk(set, a, 10);
    EXPECT_LT(flatDistance(a.position(), {15, 0, 1.5f}), 0.05f);
}

TEST(NavAgent, FollowsAGoalThatMovesEveryFrame) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    AgentParams p;
    p.stoppingDistance = 1.5f;
    p.speed = 5;
    Agent& a = *set.get(set.add({1.5f, 0, 1.5f}, p));
    // The quarry walks up the north leg at 2 m/s; the chaser is told where it is every frame.
    Vec3 quarry{18.5f, 0, 2};
    for (int i = 0; i < 60 * 8; ++i) {
        // From z 2 to 18 at 2 m/s takes the full 8 s. The chaser's way is about 17 + 16 = 33 m, or
        // 6.6 s at speed 5, so it catches up within the loop.
        quarry.z = std::min(18.0f, quarry.z + 2 * kDt);
        a.setDestination(quarry);
        set.update(kDt);
        ASSERT_TRUE(onLFloor(a.position(), 0.05f));
    }
    // One more second with the quarry at rest lets the chaser settle before its distance is
    // measured.
    for (int i = 0; i < 60; ++i) {
        a.setDestination(quarry);
        set.update(kDt);
    }
    EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
    EXPECT_LE(flatDistance(a.position(), quarry), 1.5f + 1e-3f);
    // The lower bound shows that setting the goal anew every frame does not make it creep inside
    // its stopping distance.
    EXPECT_GT(flatDistance(a.position(), quarry), 1.0f);
}

TEST(NavAgent, PushedAgentSlidesAlongTheMeshEdge) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    Agent& a = *set.get(set.add({5, 0, 1.5f}));
    // Moves the agent right away, without an update or a goal. Unchecked it would end at z -3.5;
    // the mesh edge holds it, and x stays as it was.
    a.move({0, 0, -5});  // into the south wall
    EXPECT_GT(a.position().z, 0.4f);
    EXPECT_NEAR(a.position().x, 5, 1e-3f);
    EXPECT_TRUE(a.warp({18.5f, 0, 10}));
    EXPECT_NEAR(a.position().z, 10, 1e-3f);
    EXPECT_FALSE(a.warp({50, 0, 50}));
    // A failed warp does change something: the agent is off the mesh afterwards.
    EXPECT_FALSE(a.isOnNavMesh());
}

TEST(NavAgent, SameStartsGiveIdenticalTraces) {
    auto m = mesh(level60());
    ASSERT_TRUE(m);
    auto run = [&] {
        AgentSet set;
        set.setNavMesh(m.get());
        std::vector<AgentId> ids;
        for (int i = 0; i < 8; ++i) {
            ids.push_back(set.add(roomCenter(i % 4, i / 4)));
            // The goal mirrors the start in both directions: agent 0 goes from room (0, 0) to (3,
            // 3) and agent 5 from (1, 1) to (2, 2), so their ways cross in the middle.
            set.get(ids.back())->setDestination(roomCenter(3 - i % 4, 3 - i / 4));
        }
        std::vector<Vec3> trace;
        for (int f = 0; f < 300; ++f) {
            set.update(kDt);
            for (auto id : ids) trace.push_back(set.get(id)->position());
        }
        return trace;
    };
    auto a = run(), b = run();
    // Compares 300 frames of 8 positions exactly, without tolerance, so a result that depends on
    // addresses or on anything left from the first run would show.
    EXPECT_EQ(a, b);
    EXPECT_NE(a.front(), a.back());
}

TEST(NavAgent, HandlesOutliveTheirAgentsSafely) {
    AgentSet set;
    AgentId a = set.add({0, 0, 0});
    AgentId b = set.add({1, 0, 0});
    EXPECT_EQ(set.size(), 2u);
    set.remove(a);
    EXPECT_EQ(set.get(a), nullptr);
    set.remove(a);  // twice is harmless
    AgentId c = set.add({2, 0, 0});
    EXPECT_EQ(c.index, a.index);  // slot reused ...
    EXPECT_EQ(set.get(a), nullptr);  // ... under a new generation
    EXPECT_NE(set.get(c), nullptr);
    EXPECT_NE(set.get(b), nullptr);
    EXPECT_EQ(set.get(AgentId{}), nullptr);
    // An index beyond the slots gives null as well and is not looked up out of range.
    EXPECT_EQ(set.get(AgentId{99, 1}), nullptr);
    EXPECT_EQ(set.size(), 2u);
}

// A removed agent's buffers are kept for the next add: the new agent must start clean (no old
// path, stop, link or speed), walk its own path, and leave the others' paths alone.
TEST(NavAgent, AnAgentAddedAfterARemoveStartsAfresh) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    const Vec3 goal{18.5f, 0, 18.5f};
    // This reference is held while other agents are added and removed below, so the set must not
    // move a living agent in memory.
    Agent& keeper = *set.get(set.add({5.0f, 0, 1.5f}));
    ASSERT_TRUE(keeper.setDestination(goal));
    AgentParams slow;
    slow.speed = 2;
    AgentId old = set.add({1.5f, 0, 1.5f}, slow);
    ASSERT_TRUE(set.get(old)->setDestination(goal));
    for (int i = 0; i < 60; ++i) set.update(kDt);
    // Leaves the old agent with a path, a stop, a turned yaw and a speed of its own, so that each
    // of them would show if it passed to the next agent in the slot.
    keeper.setStopped(true);
    set.get(old)->setStopped(true);
    set.get(old)->setYaw(90);
    const Vec3 keeperAt = keeper.position();
    const float keeperLeft = keeper.remainingDistance();
    for (int round = 0; round < 3; ++round) {  // as a behaviour switching its agent off and on
        set.remove(old);
        const Vec3 start{2.0f, 0, 1.5f};
        AgentId fresh = set.add(start);
        ASSERT_EQ(set.get(old), nullptr);
        Agent& a = *set.get(fresh);
        EXPECT_EQ(flatDistance(a.position(), start), 0.0f);
        EXPECT_FALSE(a.hasPath());
        EXPECT_FALSE(a.pathPending());
        EXPECT_FALSE(a.isStopped());
        EXPECT_TRUE(a.enabled());
        EXPECT_TRUE(a.isOnNavMesh());
        EXPECT_FALSE(a.isOnOffMeshLink());
        EXPECT_EQ(a.pathStatus(), PathStatus::Invalid);
        EXPECT_EQ(a.remainingDistance(), 0.0f);
        EXPECT_TRUE(a.pathCorners().empty());
        EXPECT_EQ(a.yaw(), 0.0f);
        EXPECT_EQ(a.params.speed, AgentParams{}.speed);
        set.update(kDt);
        EXPECT_EQ(a.velocity().length(), 0.0f);  // nowhere to go
        // The next round removes the agent just checked, so the slot is reused three times in a
        // row.
        old = fresh;
    }
    Agent& a = *set.get(old);
    const Vec3 own{18.5f, 0, 10.0f};  // half way up the north leg
    ASSERT_TRUE(a.setDestination(own));
    EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
    walk(set, a, 30);
    EXPECT_LT(flatDistance(a.position(), own), 0.05f);
    // The stopped agent beside it kept its path all along and walks on along it.
    EXPECT_EQ(keeper.position(), keeperAt);
    EXPECT_TRUE(keeper.hasPath());
    EXPECT_FLOAT_EQ(keeper.remainingDistance(), keeperLeft);
    // Its route was planned before the other agent's slot was recycled; arriving shows that the
    // path data was not overwritten.
    keeper.setStopped(false);
    walk(set, keeper, 30);
    EXPECT_LT(flatDistance(keeper.position(), goal), 0.05f);
}

TEST(NavAgent, NonsenseParametersNeverLeaveTheWorld) {
    auto m = mesh(lCorridor());
    ASSERT_TRUE(m);
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        AgentParams p;
    } cases[] = {
        {"NaN speed", [&] { AgentParams p; p.speed = nan; return p; }()},
        {"NaN acceleration", [&] { AgentParams p; p.acceleration = nan; return p; }()},
        {"infinite speed", [&] { AgentParams p; p.speed = inf; return p; }()},
        {"negative speed", [&] { AgentParams p; p.speed = -3; return p; }()},
        {"NaN turning", [&] { AgentParams p; p.angularSpeed = nan; return p; }()},
        {"NaN stopping distance", [&] { AgentParams p; p.stoppingDistance = nan; return p; }()},
        {"NaN radius", [&] { AgentParams p; p.radius = nan; p.height = -1; return p; }()},
    };
    for (const auto& c : cases) {
        AgentSet set;
        set.setNavMesh(m.get());
        Agent& a = *set.get(set.add({1.5f, 0, 1.5f}));
        // Written straight into a living agent, not passed to add, so the values have to be
        // cleaned up where planning and updating use them.
        a.params = c.p;
        a.setDestination({18.5f, 0, 18.5f});
        for (int i = 0; i < 120; ++i) set.update(kDt);
        Vec3 p = a.position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what;
        EXPECT_TRUE(onLFloor(p, 0.05f)) << c.what;
        EXPECT_TRUE(std::isfinite(a.yaw())) << c.what;
        // Infinity is allowed here, as it is what a pending path reports; only NaN is ruled out.
        EXPECT_FALSE(std::isnan(a.remainingDistance())) << c.what;
        // And the agent reads back what it used, not the nonsense.
        for (float v : {a.params.speed, a.params.acceleration, a.params.angularSpeed, a.params.stoppingDistance,
                        a.params.radius, a.params.height})
            EXPECT_TRUE(std::isfinite(v) && v >= 0) << c.what;
        // Stricter than the check above, which lets the other values be 0.
        EXPECT_GT(a.params.radius, 0) << c.what;
    }
}

TEST(NavAgent, EveryAgentReachesItsRoomAcrossTheLevel) {
    auto m = mesh(level60());
    ASSERT_TRUE(m);
    AgentSet set;
    set.setNavMesh(m.get());
    struct Walker {
        AgentId id;
        Vec3 goal;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 16; ++i) {
        AgentParams p;
        p.stoppingDistance = 0.5f;
        p.speed = 4;
        Vec3 from = roomCenter(i % 4, i / 4) + Vec3{1.5f, 0, -1};
        // Both formulas depend only on i % 4, so four walkers share each goal: agents 0, 4, 8 and
        // 12 all head for room (3, 2), agent 1 and its like for (2, 3).
        Vec3 goal = roomCenter((i * 7 + 3) % 4, (i * 5 + 2) % 4) + Vec3{-2, 0, 1.5f};
        AgentId id = set.add(from, p);
        ASSERT_TRUE(set.get(id)->setDestination(goal));
        ASSERT_EQ(set.get(id)->pathStatus(), PathStatus::Complete) << i;
        walkers.push_back({id, goal});
    }
    bool offMesh = false;
    for (int f = 0; f < 60 * 60; ++f) {
        set.update(kDt);
        // Looks four times per simulated second, which keeps the mesh queries over 3600 steps and
        // 16 walkers affordable.
        if (f % 15) continue;
        for (auto& w : walkers) {
            // The search box reaches just 5 cm sideways, so an agent off the floor finds nothing.
            // In that case q stays unset, and the || keeps it from being read.
            Vec3 p = set.get(w.id)->position(), q;
            // Still standing on the floor, never inside a wall or a crate.
            offMesh |= !m->nearestPoint(p, &q, kAllAreas, {0.05f, 0.5f, 0.05f}) || flatDistance(p, q) > 0.01f;
        }
    }
    EXPECT_FALSE(offMesh);
    for (size_t i = 0; i < walkers.size(); ++i) {
        Agent& a = *set.get(walkers[i].id);
        EXPECT_LE(flatDistance(a.position(), walkers[i].goal), 0.5f + 0.01f) << i;
        EXPECT_LT(a.remainingDistance(), 0.5f) << i;
    }
}

TEST(NavAgent, GoalChangedOnALinkIsWalkedAfterLanding) {
    auto m = mesh(gap(true));
    ASSERT_TRUE(m);
    // Two goals beyond the gap and one back on the starting side, for which the agent must land
    // first and then cross the link again.
    for (Vec3 newGoal : {Vec3{17, 0, 3.6f}, Vec3{15, 0, 1}, Vec3{3, 0, 3}}) {
        AgentSet set;
        set.setNavMesh(m.get());
        Agent& a = *set.get(set.add({2, 0, 3}));
        ASSERT_TRUE(a.setDestination({17, 0, 3}));
        // Gives up after 600 updates, so an agent that does not reach the link fails the assertion
        // below instead of looping forever.
        int guard = 0;
        while (!a.isOnOffMeshLink() && ++guard < 600) set.update(kDt);
        ASSERT_TRUE(a.isOnOffMeshLink());
        // Accepted in the middle of the crossing, while the agent is between the two floors.
        ASSERT_TRUE(a.setDestination(newGoal));
        walk(set, a, 20);
        EXPECT_LT(flatDistance(a.position(), newGoal), 0.02f) << newGoal.x << "," << newGoal.z;
    }
}

// Local avoidance: two agents sent through each other's place on an open floor pass without
// touching and both arrive; one that is stopped keeps its path and walks it on when resumed.
TEST(AgentAvoidance, HeadOnAgentsPassEachOtherAndStopResumeKeepsThePath) {
    BuildInput in;
    floorRect(in, -10, -10, 10, 10);
    auto m = mesh(in);
    AgentSet set;
    set.setNavMesh(m.get());
    AgentParams p;
    p.radius = 0.4f;
    p.speed = 3;
    // The 5 cm offset in z keeps the two from meeting as exact mirror images.
    AgentId ia = set.add({-6, 0, 0}, p), ib = set.add({6, 0, 0.05f}, p);
    // Both references are taken after both agents have been added.
    Agent& a = *set.get(ia);
    Agent& b = *set.get(ib);
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    ASSERT_TRUE(b.setDestination({-6, 0, 0}));
    float closest = 100;
    // The 12 m take about 4 s at speed 3, so 8 s leave time to go round each other and arrive.
    for (int i = 0; i < 60 * 8; ++i) {
        set.update(kDt);
        closest = std::min(closest, flatDistance(a.position(), b.position()));
    }
    EXPECT_GT(closest, 0.75f);  // two radii, 0.8, less a little for the steps they share
    EXPECT_LT(flatDistance(a.position(), {6, 0, 0}), 0.2f);
    EXPECT_LT(flatDistance(b.position(), {-6, 0, 0}), 0.2f);

    ASSERT_TRUE(a.setDestination({-6, 0, 5}));
    for (int i = 0; i < 30; ++i) set.update(kDt);
    a.setStopped(true);
    float left = a.remainingDistance();
    Vec3 at = a.position();
    for (int i = 0; i < 60; ++i) set.update(kDt);
    EXPECT_TRUE(a.hasPath());
    // The small tolerances show that the stopped agent is neither replanned nor pushed aside
    // during that second.
    EXPECT_NEAR(a.remainingDistance(), left, 1e-3f);
    EXPECT_LT(flatDistance(a.position(), at), 1e-3f);
    a.setStopped(false);
    walk(set, a, 10);
    EXPECT_LT(flatDistance(a.position(), {-6, 0, 5}), 0.2f);
}
