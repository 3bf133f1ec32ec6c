// Doors on the navigation mesh: a shut doorway splits the rooms it joins, for paths and for
// walking agents, and opening it joins them again; a cached mesh keeps its doorways.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/Agent.h"
#include "tests/nav/NavFixtures.h"

using namespace nr;
using namespace nr::nav;
using namespace nr::navtest;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const Vec3 kWest{3, 0, 4}, kEast{17, 0, 4};

// Two rooms, x 0..10 and 10..20 (z 0..8), walled round, split by a wall at x 10 with a 2 m doorway
// (z 3..5). The door leaf stands in the doorway: 2 m wide, 5 cm thick.
BuildInput twoRooms(bool door) {
    BuildInput in;
    floorRect(in, 0, 0, 20, 8);
    wall(in, -0.2f, -0.2f, 20.2f, 0);
    wall(in, -0.2f, 8, 20.2f, 8.2f);
    wall(in, -0.2f, 0, 0, 8);
    wall(in, 20, 0, 20.2f, 8);
    wall(in, 9.9f, 0, 10.1f, 3);
    wall(in, 9.9f, 5, 10.1f, 8);
    if (door) in.doorways.push_back({{10, 1, 4}, {0.025f, 1, 1}, Quat::identity()});
    return in;
}

std::unique_ptr<NavMesh> mesh(const BuildInput& in) {
    std::string err;
    auto m = NavMesh::build(in, {}, &err);
    EXPECT_TRUE(m) << err;
    return m;
}

// Walks one agent from the west room towards the east room for `seconds`; where it ends up.
Vec3 walkAcross(NavMesh& m, float seconds, float shutAt = -1) {
    AgentSet set;
    set.setNavMesh(&m);
    AgentParams p;
    p.speed = 3;
    Agent* a = set.get(set.add(kWest, p));
    EXPECT_TRUE(a->setDestination(kEast));
    for (float t = 0; t < seconds; t += kDt) {
        if (shutAt >= 0 && t >= shutAt && m.doorwayOpen(1)) m.setDoorwayOpen(1, false);
        set.update(kDt);
    }
    return a->position();
}

}  // namespace

TEST(NavDoorway, AShutDoorSplitsTheRoomsAndAnOpenOneJoinsThem) {
    auto m = mesh(twoRooms(true));
    ASSERT_TRUE(m);
    EXPECT_GT(m->doorwayPolygonCount(1), 0);
    EXPECT_TRUE(m->doorwayOpen(1));  // built open
    struct Case {
        bool open;
        PathStatus status;
    } cases[] = {{false, PathStatus::Partial}, {true, PathStatus::Complete}, {false, PathStatus::Partial}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open ? "open" : "shut");
        const uint32_t before = m->revision();
        ASSERT_TRUE(m->setDoorwayOpen(1, c.open));
        EXPECT_NE(m->revision(), before);
        // Both the quick reachability answer and the full search.
        EXPECT_EQ(m->calculatePath(kWest, kEast), c.status);
        Path path;
        EXPECT_EQ(m->calculatePath(kWest, kEast, kAllAreas, &path), c.status);
        ASSERT_FALSE(path.corners.empty());
        if (c.open) EXPECT_NEAR(path.corners.back().x, kEast.x, 0.1f);
        else EXPECT_LT(path.corners.back().x, 10.0f);  // ends on the near side of the door
        // The door's own floor is out too: nothing snaps onto it while shut.
        Vec3 hit;
        bool onDoor = m->nearestPoint({10, 0, 4}, &hit, kAllAreas, {0.05f, 1, 0.05f});
        EXPECT_EQ(onDoor, c.open);
    }
    EXPECT_FALSE(m->setDoorwayOpen(2, true));  // no such doorway
    EXPECT_FALSE(m->setDoorwayOpen(0, true));
}

TEST(NavDoorway, AnAgentStaysOnItsSideOfAShutDoorAndWalksThroughAnOpenOne) {
    auto m = mesh(twoRooms(true));
    ASSERT_TRUE(m);
    m->setDoorwayOpen(1, false);
    Vec3 shut = walkAcross(*m, 10);
    EXPECT_LT(shut.x, 9.5f);
    m->setDoorwayOpen(1, true);
    Vec3 open = walkAcross(*m, 10);
    EXPECT_NEAR(open.x, kEast.x, 0.3f);
    // Shut in its way while it walks (at 3 m/s it is about half way to the door after 1 s): it
    // plans again and does not get through.
    m->setDoorwayOpen(1, true);
    Vec3 late = walkAcross(*m, 10, 1.0f);
    EXPECT_LT(late.x, 9.5f);
}

TEST(NavDoorway, TheCachedMeshKeepsItsDoorwaysAndIsSavedOpen) {
    auto m = mesh(twoRooms(true));
    ASSERT_TRUE(m);
    m->setDoorwayOpen(1, false);
    auto bytes = m->serialize();
    std::string err;
    auto back = NavMesh::deserialize(bytes.data(), bytes.size(), &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->doorwayPolygonCount(1), m->doorwayPolygonCount(1));
    EXPECT_TRUE(back->doorwayOpen(1));
    EXPECT_EQ(back->calculatePath(kWest, kEast), PathStatus::Complete);
    back->setDoorwayOpen(1, false);
    EXPECT_EQ(back->calculatePath(kWest, kEast), PathStatus::Partial);
    // The doorway is part of what the mesh is built from; without doors the key is as it was.
    EXPECT_NE(contentHash(twoRooms(true), {}), contentHash(twoRooms(false), {}));
    EXPECT_EQ(mesh(twoRooms(false))->sourceHash(), contentHash(twoRooms(false), {}));
}

TEST(NavDoorway, BadDoorwaysAreRefusedOrReported) {
    BuildInput in = twoRooms(true);
    in.doorways[0].halfExtents.x = std::nanf("");
    std::string err;
    EXPECT_FALSE(NavMesh::build(in, {}, &err));
    EXPECT_NE(err.find("doorway"), std::string::npos) << err;
    in = twoRooms(false);
    in.doorways.resize(kMaxDoorways + 1);
    EXPECT_FALSE(NavMesh::build(in, {}, &err));
    EXPECT_NE(err.find("doorways"), std::string::npos) << err;
    // A door standing on no floor (3 m up) closes nothing and says so by its polygon count.
    in = twoRooms(false);
    in.doorways.push_back({{10, 4, 4}, {0.025f, 1, 1}, Quat::identity()});
    auto m = mesh(in);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->doorwayPolygonCount(1), 0);
    m->setDoorwayOpen(1, false);
    EXPECT_EQ(m->calculatePath(kWest, kEast), PathStatus::Complete);
}
