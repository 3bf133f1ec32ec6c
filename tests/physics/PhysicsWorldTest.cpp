// The physics world on its own: reports, queries, bodies, forces and joints.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace nr;
using namespace nr::phys;

namespace {

constexpr float kDt = 0.02f;

BodyDef boxDef(Vec3 pos, Vec3 size, int layer = 0, BodyKind kind = BodyKind::Static) {
    BodyDef d;
    d.shape = ShapeDef::box(size);
    d.position = pos;
    d.layer = layer;
    d.kind = kind;
    return d;
}

BodyDef sphereDef(Vec3 pos, float r, BodyKind kind = BodyKind::Static, int layer = 0) {
    BodyDef d;
    d.shape = ShapeDef::sphere(r);
    d.position = pos;
    d.kind = kind;
    d.layer = layer;
    return d;
}

char phaseLetter(TriggerPhase p) {
    switch (p) {
    case TriggerPhase::Enter: return 'n';
    case TriggerPhase::Stay: return 's';
    case TriggerPhase::Exit: return 'x';
    }
    return '?';
}

// One letter a report of this step (n enter, s stay, x exit), "." when none.
std::string stepTrace(const PhysicsWorld& w) {
    std::string s;
    for (const auto& e : w.triggerEvents()) s += phaseLetter(e.phase);
    return s.empty() ? "." : s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Triggers

TEST(PhysicsTrigger, KinematicMoverEntersStaysEveryStepAndExitsOnce) {
    PhysicsWorld w;
    BodyDef t = boxDef({0, 0, 0}, {2, 2, 2});
    t.isTrigger = true;
    BodyId trig = w.createBody(t);
    BodyId mover = w.createBody(sphereDef({-3, 0, 0}, 0.25f, BodyKind::Kinematic));

    std::vector<std::string> trace;
    for (int i = 0; i <= 12; ++i) {
        w.setPose(mover, {-3.0f + 0.5f * float(i), 0, 0}, Quat{});
        w.step(kDt);
        trace.push_back(stepTrace(w));
        for (const auto& e : w.triggerEvents()) {
            EXPECT_EQ(e.a, trig);  // the trigger is always first
            EXPECT_EQ(e.b, mover);
        }
    }
    // x = -3 ... 3 in half steps; overlapping while |x| < 1.25.
    std::vector<std::string> want = {".", ".", ".", ".", "ns", "s", "s", "s", "s", "x", ".", ".", "."};
    ASSERT_EQ(trace.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(trace[i], want[i]) << "step " << i;

    // Walk it once more, counting phases.
    int enters = 0, stays = 0, exits = 0;
    for (int i = 12; i >= 0; --i) {
        w.setPose(mover, {-3.0f + 0.5f * float(i), 0, 0}, Quat{});
        w.step(kDt);
        for (const auto& e : w.triggerEvents()) {
            enters += e.phase == TriggerPhase::Enter;
            stays += e.phase == TriggerPhase::Stay;
            exits += e.phase == TriggerPhase::Exit;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(stays, 5);
    EXPECT_EQ(exits, 1);
}

struct PairCase {
    const char* name;
    BodyKind triggerKind, otherKind;
    bool otherIsTrigger;
    bool reports;
};

class PhysicsTriggerPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(PhysicsTriggerPairs, ReportOnlyWhenSomethingCanMove) {
    const PairCase& c = GetParam();
    PhysicsWorld w;
    w.setGravity({0, 0, 0});
    BodyDef t = boxDef({0, 0, 0}, {2, 2, 2}, 0, c.triggerKind);
    t.isTrigger = true;
    w.createBody(t);
    BodyDef o = sphereDef({0.5f, 0, 0}, 0.25f, c.otherKind);
    o.isTrigger = c.otherIsTrigger;
    w.createBody(o);
    w.step(kDt);
    EXPECT_EQ(!w.triggerEvents().empty(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsTriggerPairs,
                         ::testing::Values(PairCase{"StaticStatic", BodyKind::Static, BodyKind::Static, false, false},
                                           PairCase{"StaticKinematic", BodyKind::Static, BodyKind::Kinematic, false, true},
                                           PairCase{"StaticDynamic", BodyKind::Static, BodyKind::Dynamic, false, true},
                                           PairCase{"KinematicStatic", BodyKind::Kinematic, BodyKind::Static, false, true},
                                           PairCase{"KinematicKinematic", BodyKind::Kinematic, BodyKind::Kinematic, false, true},
                                           PairCase{"TwoStaticTriggers", BodyKind::Static, BodyKind::Static, true, false},
                                           PairCase{"TriggerAndKinematicTrigger", BodyKind::Static, BodyKind::Kinematic, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsTrigger, FallingBodyPassesThroughTriggerAndReportsBothWays) {
    PhysicsWorld w;
    BodyDef t = boxDef({0, 0, 0}, {4, 1, 4});
    t.isTrigger = true;
    w.createBody(t);
    BodyId ball = w.createBody(sphereDef({0, 3, 0}, 0.2f, BodyKind::Dynamic));
    int enter = 0, stay = 0, exit = 0;
    for (int i = 0; i < 100; ++i) {
        w.step(kDt);
        for (const auto& e : w.triggerEvents()) {
            EXPECT_EQ(e.b, ball);
            enter += e.phase == TriggerPhase::Enter;
            stay += e.phase == TriggerPhase::Stay;
            exit += e.phase == TriggerPhase::Exit;
        }
    }
    EXPECT_LT(w.position(ball).y, -1.0f) << "a trigger must not hold a body up";
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(exit, 1);
    EXPECT_GE(stay, 1);
    EXPECT_TRUE(w.collisionEvents().empty());
}

TEST(PhysicsTrigger, DisablingEndsPairSilentlyAndEnablingEntersAgain) {
    PhysicsWorld w;
    BodyDef t = boxDef({0, 0, 0}, {2, 2, 2});
    t.isTrigger = true;
    BodyId trig = w.createBody(t);
    BodyId mover = w.createBody(sphereDef({0, 0, 0}, 0.25f, BodyKind::Kinematic));
    w.step(kDt);
    EXPECT_EQ(stepTrace(w), "ns");
    w.step(kDt);
    EXPECT_EQ(stepTrace(w), "s");

    for (BodyId which : {trig, mover}) {
        w.setEnabled(which, false);
        w.step(kDt);
        EXPECT_EQ(stepTrace(w), ".") << "disabled colliders neither stay nor exit";
        w.step(kDt);
        EXPECT_EQ(stepTrace(w), ".");
        w.setEnabled(which, true);
        w.step(kDt);
        EXPECT_EQ(stepTrace(w), "ns");
    }

    w.destroyBody(mover);
    w.step(kDt);
    EXPECT_EQ(stepTrace(w), ".") << "a destroyed collider leaves no report behind";
}

// ---------------------------------------------------------------------------------------------
// Ray casts

struct RayCase {
    const char* name;
    uint32_t mask;
    float length;
    int expectBody;  // index into the fixture's bodies, -1 for no hit
    float distance;
};

class PhysicsRay : public ::testing::TestWithParam<RayCase> {};

// Along +Z from the origin: a box on layer 8 at z 2 (front face 1.5), a box on layer 9 at z 5 (face 4.5),
// a trigger sphere on layer 10 at z 8 (face 7.5), a box on "Ignore Raycast" at z 1 (face 0.5).
TEST_P(PhysicsRay, RespectsMaskAndLength) {
    const RayCase& c = GetParam();
    PhysicsWorld w;
    std::vector<BodyId> ids;
    ids.push_back(w.createBody(boxDef({0, 0, 2}, {1, 1, 1}, 8)));
    ids.push_back(w.createBody(boxDef({0, 0, 5}, {1, 1, 1}, 9)));
    BodyDef s = sphereDef({0, 0, 8}, 0.5f, BodyKind::Static, 10);
    s.isTrigger = true;
    ids.push_back(w.createBody(s));
    ids.push_back(w.createBody(boxDef({0, 0, 1}, {1, 1, 1}, kIgnoreRaycastLayer)));

    RayHit hit;
    bool got = w.raycast({0, 0, 0}, {0, 0, 1}, c.length, c.mask, &hit);
    if (c.expectBody < 0) {
        EXPECT_FALSE(got) << "hit body " << hit.body.index << " at " << hit.distance;
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.body, ids[size_t(c.expectBody)]);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsRay,
                         ::testing::Values(RayCase{"NearestOnAll", kDefaultRaycastLayers, 100, 0, 1.5f},
                                           RayCase{"SkipsMaskedOut", 1u << 9, 100, 1, 4.5f},
                                           RayCase{"TooShort", 1u << 9, 4.4f, -1, 0},
                                           RayCase{"JustLongEnough", 1u << 9, 4.6f, 1, 4.5f},
                                           RayCase{"ShortStopsBeforeFirst", kDefaultRaycastLayers, 1.4f, -1, 0},
                                           RayCase{"TriggersAreHit", 1u << 10, 100, 2, 7.5f},
                                           RayCase{"IgnoreRaycastLayerOnlyWhenAsked", 1u << kIgnoreRaycastLayer, 100, 3, 0.5f},
                                           RayCase{"EmptyMask", 0, 100, -1, 0},
                                           RayCase{"UnusedLayer", 1u << 20, 100, -1, 0},
                                           RayCase{"UnlimitedLength", 1u << 10, std::numeric_limits<float>::infinity(), 2, 7.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsRayShapes, PointsAndNormalsOnEveryShape) {
    PhysicsWorld w;
    auto mesh = std::make_shared<TriMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};  // a 2x2 floor quad at y 0

    BodyDef box = boxDef({0, 0, 10}, {2, 2, 2});
    box.rotation = Quat::axisAngle({0, 1, 0}, 45);  // a corner faces the ray
    BodyId rotated = w.createBody(box);
    BodyDef cap;
    cap.shape = ShapeDef::capsule(0.5f, 3.0f, 1);  // upright, 3 tall
    cap.position = {10, 0, 0};
    BodyId capsule = w.createBody(cap);
    BodyDef m;
    m.shape = ShapeDef::triangles(mesh, {2, 1, 2});
    m.position = {0, -5, 0};
    BodyId floor = w.createBody(m);
    BodyId ball = w.createBody(sphereDef({-10, 0, 0}, 1.0f));

    struct Case { Vec3 origin, dir; BodyId want; Vec3 point; Vec3 normal; float minDot; };
    const float corner = 10 - std::sqrt(2.0f);
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, rotated, {0, 0, corner}, {0, 0, -1}, 0.70f},  // the corner: either face will do
        {{0, 0, 0}, {1, 0, 0}, capsule, {9.5f, 0, 0}, {-1, 0, 0}, 0.999f},
        {{10, 5, 0}, {0, -1, 0}, capsule, {10, 1.5f, 0}, {0, 1, 0}, 0.999f},  // onto the top cap
        {{0, 0, 0}, {-1, 0, 0}, ball, {-9, 0, 0}, {1, 0, 0}, 0.999f},
        {{1.5f, 0, 1.5f}, {0, -1, 0}, floor, {1.5f, -5, 1.5f}, {0, 1, 0}, 0.999f},  // inside the scaled quad only
    };
    for (const Case& c : cases) {
        RayHit hit;
        ASSERT_TRUE(w.raycast(c.origin, c.dir, 50, kAllLayers, &hit));
        EXPECT_EQ(hit.body, c.want);
        EXPECT_NEAR(distance(hit.point, c.point), 0.0f, 2e-3f) << hit.point.x << " " << hit.point.y << " " << hit.point.z;
        EXPECT_GE(dot(hit.normal, c.normal), c.minDot);
    }
    // Outside the quad's scaled extent (2 x 2 scaled to 4 x 4) the mesh is not there.
    EXPECT_FALSE(w.raycast({2.5f, 0, 0}, {0, -1, 0}, 50, kAllLayers, nullptr));
}

TEST(PhysicsRayShapes, RaysStartingInsideAShapeDoNotHitIt) {
    PhysicsWorld w;
    BodyId box = w.createBody(boxDef({0, 0, 0}, {2, 2, 2}));
    BodyId ball = w.createBody(sphereDef({10, 0, 0}, 1));
    BodyDef cap;
    cap.shape = ShapeDef::capsule(0.5f, 2, 2);
    cap.position = {-10, 0, 0};
    BodyId capsule = w.createBody(cap);
    BodyId wall = w.createBody(boxDef({0, 0, 5}, {30, 10, 1}));
    for (Vec3 o : {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{-10, 0, 0.6f}}) {
        RayHit hit;
        ASSERT_TRUE(w.raycast(o, {0, 0, 1}, 20, kAllLayers, &hit));
        EXPECT_EQ(hit.body, wall) << "from " << o.x;
    }
    (void)box; (void)ball; (void)capsule;
}

TEST(PhysicsRayShapes, LinecastSeesOnlyWhatLiesBetween) {
    PhysicsWorld w;
    w.createBody(boxDef({0, 0, 5}, {4, 4, 0.2f}, 8));  // a wall between z 0 and z 10
    const uint32_t walls = 1u << 8;
    EXPECT_TRUE(w.linecast({0, 0, 0}, {0, 0, 10}, walls));
    EXPECT_FALSE(w.linecast({0, 0, 0}, {0, 0, 4.8f}, walls)) << "ends before the wall";
    EXPECT_FALSE(w.linecast({3, 0, 0}, {3, 0, 10}, walls)) << "passes beside it";
    EXPECT_FALSE(w.linecast({0, 0, 0}, {0, 0, 10}, 1u << 9)) << "wall not on the mask";
    EXPECT_FALSE(w.linecast({0, 0, 0}, {0, 0, 0}, walls));
    RayHit hit;
    ASSERT_TRUE(w.linecast({0, 0, 10}, {0, 0, 0}, walls, &hit));
    EXPECT_NEAR(hit.point.z, 5.1f, 1e-4f);
}

TEST(PhysicsRayShapes, RaycastAllIsSortedAndQueriesSkipDisabledAndIgnoredTriggers) {
    PhysicsWorld w;
    BodyId a = w.createBody(boxDef({0, 0, 3}, {1, 1, 1}));
    BodyId b = w.createBody(boxDef({0, 0, 6}, {1, 1, 1}));
    BodyDef t = boxDef({0, 0, 9}, {1, 1, 1});
    t.isTrigger = true;
    BodyId c = w.createBody(t);
    std::vector<RayHit> hits;
    EXPECT_EQ(w.raycastAll({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hits), 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].body, a);
    EXPECT_EQ(hits[1].body, b);
    EXPECT_EQ(hits[2].body, c);
    hits.clear();
    EXPECT_EQ(w.raycastAll({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hits, QueryTriggers::Ignore), 2);
    w.setEnabled(a, false);
    RayHit hit;
    ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, &hit));
    EXPECT_EQ(hit.body, b) << "a disabled collider is not hit";
}

// ---------------------------------------------------------------------------------------------
// Sphere overlaps

TEST(PhysicsOverlap, FindsExactlyTheCollidersOnItsLayers) {
    PhysicsWorld w;
    // Around the origin: things that touch a sphere of radius 2, on layers 8 and 9, and things just
    // outside it whose boxes (but not shapes) reach inside.
    BodyId near8 = w.createBody(boxDef({2.4f, 0, 0}, {1, 1, 1}, 8));          // face at 1.9: touches
    BodyId near9 = w.createBody(sphereDef({0, 0, -2.9f}, 1.0f, BodyKind::Static, 9));  // gap 0.1 short: touches
    BodyId inside9 = w.createBody(sphereDef({0, 0.5f, 0}, 0.1f, BodyKind::Static, 9));  // wholly inside
    w.createBody(boxDef({2.6f, 0, 0}, {1, 1, 1}, 8));                          // face at 2.1: apart
    w.createBody(sphereDef({1.6f, 1.6f, 1.6f}, 0.7f, BodyKind::Static, 8));    // AABB reaches, sphere does not
    BodyDef cap;
    cap.shape = ShapeDef::capsule(0.3f, 4, 1);
    cap.position = {0, 0, 2.25f};
    cap.layer = 10;
    BodyId capsule10 = w.createBody(cap);                                      // side at 1.95: touches
    BodyId rotated = w.createBody([] {
        BodyDef d = boxDef({2.2f, 2.2f, 0}, {1, 1, 1}, 8);
        d.rotation = Quat::axisAngle({0, 0, 1}, 45);  // corner points at the origin, 3.11 - 0.707 = 2.40 away
        return d;
    }());
    (void)rotated;

    struct Case { uint32_t mask; std::vector<BodyId> want; };
    const Case cases[] = {
        {1u << 8, {near8}},
        {1u << 9, {near9, inside9}},
        {(1u << 8) | (1u << 10), {near8, capsule10}},
        {kAllLayers, {near8, near9, inside9, capsule10}},
        {1u << 11, {}},
    };
    for (const Case& c : cases) {
        std::vector<BodyId> got;
        EXPECT_EQ(w.overlapSphere({0, 0, 0}, 2.0f, c.mask, got), int(c.want.size()));
        EXPECT_EQ(got, c.want) << "mask " << c.mask;
        EXPECT_EQ(w.checkSphere({0, 0, 0}, 2.0f, c.mask), !c.want.empty());
    }
    w.setEnabled(near8, false);
    std::vector<BodyId> got;
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 2.0f, 1u << 8, got), 0);
}

TEST(PhysicsOverlap, MeshCollidersTouchWhereTheirTrianglesAre) {
    PhysicsWorld w;
    auto mesh = std::make_shared<TriMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    BodyDef m;
    m.shape = ShapeDef::triangles(mesh);
    BodyId floor = w.createBody(m);
    std::vector<BodyId> got;
    EXPECT_EQ(w.overlapSphere({0, 0.4f, 0}, 0.5f, kAllLayers, got), 1);
    EXPECT_EQ(got.at(0), floor);
    got.clear();
    EXPECT_EQ(w.overlapSphere({0, 0.6f, 0}, 0.5f, kAllLayers, got), 0);
    EXPECT_EQ(w.overlapSphere({1.6f, 0, 0}, 0.5f, kAllLayers, got), 0);
}

// ---------------------------------------------------------------------------------------------
// Sweeps (the character motor's probes)

// A swept cylinder or ball meets a box where the two shapes first touch, Bullet's shapes as they
// are: the box's edges rounded by its margin (0.04), the probe's by its own (a 0.35 cylinder's
// 0.035), so a corner is met a little later than a sharp one would be and a ledge just under the
// cylinder's bottom is met on its rounded rim. Just past each hit Bullet's contact test finds the
// box, just before it finds nothing; a tilted box and a start that touches are Bullet's cast.
TEST(PhysicsSweep, MeetsABoxWhereTheShapesFirstTouch) {
    struct Case {
        const char* name;
        Quat boxRotation;
        Vec3 boxAt;
        float height;  // 1.4: the cylinder (radius 0.35); 0: a ball of radius 0.28
        Vec3 from, to;
        bool hits;
        float distance;
        Vec3 normal;
        float tolerance;
    };
    const Quat none{};
    const Quat yaw45 = Quat::axisAngle({0, 1, 0}, 45), tilt30 = Quat::axisAngle({1, 0, 0}, 30);
    // Core half size 0.96 (1 less the margin); the cylinder's core radius 0.315, grown by both
    // margins 0.39 in all; the ball's 0.28 + 0.04.
    const float corner = 0.96f * std::sqrt(2.0f) + 0.39f;
    const float rim = std::sqrt(0.075f * 0.075f - 0.025f * 0.025f);
    const float edge = std::sqrt(0.32f * 0.32f - 0.24f * 0.24f);
    const Case cases[] = {
        {"face", none, {0, 0, 0}, 1.4f, {-3, 0, 0}, {0, 0, 0}, true, 3 - 1.35f, {-1, 0, 0}, 1e-4f},
        {"rounded corner", yaw45, {0, 0, 0}, 1.4f, {-3, 0, 0}, {0, 0, 0}, true, 3 - corner, {-1, 0, 0}, 1e-4f},
        {"rim of a ledge under the bottom", none, {0, 0, 0}, 1.4f, {-3, 1.65f, 0}, {0, 1.65f, 0}, true,
         3 - (0.96f + 0.315f + rim), Vec3{-rim, 0.025f, 0} / 0.075f, 1e-4f},
        {"clear above the ledge", none, {0, 0, 0}, 1.4f, {-3, 1.701f, 0}, {0, 1.701f, 0}, false, 0, {}, 0},
        {"ball onto an edge", none, {0, -1, 0}, 0, {1.2f, 2, 0}, {1.2f, -2, 0}, true, 2 - (edge - 0.04f),
         Vec3{0.24f, edge, 0} / 0.32f, 1e-4f},
        {"ball past a corner", none, {0, -1, 0}, 0, {1.2f, 2, 1.2f}, {1.2f, -2, 1.2f}, false, 0, {}, 0},
        {"tilted box, Bullet's cast", tilt30, {0, 0, 0}, 1.4f, {-3, 0, 0}, {0, 0, 0}, true, 3 - 1.35f, {-1, 0, 0}, 2e-3f},
        {"touching, moving in", none, {0, 0, 0}, 1.4f, {-1.3505f, 0, 0}, {-1, 0, 0}, true, 0, {-1, 0, 0}, 1e-3f},
        {"touching, moving away", none, {0, 0, 0}, 1.4f, {-1.3505f, 0, 0}, {-2, 0, 0}, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyDef d = boxDef(c.boxAt, {2, 2, 2});
        d.rotation = c.boxRotation;
        BodyId box = w.createBody(d);
        const float radius = c.height > 0 ? 0.35f : 0.28f;
        const bool flat = c.height > 0;
        RayHit hit;
        bool got = w.sweep(c.from, c.to, radius, c.height, kAllLayers, {}, &hit, flat);
        ASSERT_EQ(got, c.hits) << c.name << ": at " << hit.distance;
        if (!got) continue;
        EXPECT_EQ(hit.body, box) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, c.tolerance) << c.name;
        EXPECT_GT(dot(hit.normal, c.normal), 0.9999f) << c.name << ": " << hit.normal.x << " " << hit.normal.y;
        if (c.distance < 0.01f) continue;
        Vec3 dir = (c.to - c.from).normalized();
        std::vector<RayHit> inside;
        EXPECT_EQ(w.penetrations(c.from + dir * (hit.distance + 0.004f), radius, c.height, kAllLayers, {}, inside, flat), 1)
            << c.name << ": just past the hit";
        inside.clear();
        EXPECT_EQ(w.penetrations(c.from + dir * (hit.distance - 0.004f), radius, c.height, kAllLayers, {}, inside, flat), 0)
            << c.name << ": just before it";
    }
}

// What a resting probe asks: has anything changed near this box since a revision? Each change
// counts where the body was and where it is after; a layer rule counts everywhere; a question
// about changes older than the remembered few hundred says yes.
TEST(PhysicsRevision, ChangesCountOnlyNearWhereTheyHappen) {
    const Vec3 lo{-1, 0, -1}, hi{1, 2, 1};  // the box asked about, at the origin
    struct Case { const char* name; std::function<void(PhysicsWorld&, BodyId, BodyId)> change; bool near; };
    const Case cases[] = {
        {"a far box moves", [](PhysicsWorld& w, BodyId, BodyId far) { w.setPose(far, {21, 1, 20}, Quat{}); }, false},
        {"a far box moves in", [](PhysicsWorld& w, BodyId, BodyId far) { w.setPose(far, {0, 1, 1.4f}, Quat{}); }, true},
        {"a near box moves away", [](PhysicsWorld& w, BodyId near, BodyId) { w.setPose(near, {30, 1, 0}, Quat{}); }, true},
        {"a near box is switched off", [](PhysicsWorld& w, BodyId near, BodyId) { w.setEnabled(near, false); }, true},
        {"a far box is switched off", [](PhysicsWorld& w, BodyId, BodyId far) { w.setEnabled(far, false); }, false},
        {"a near box is removed", [](PhysicsWorld& w, BodyId near, BodyId) { w.destroyBody(near); }, true},
        {"a near box is parked", [](PhysicsWorld& w, BodyId near, BodyId) { w.park(near); }, true},
        {"a near box changes layer", [](PhysicsWorld& w, BodyId near, BodyId) { w.setLayer(near, 3); }, true},
        {"a near box grows", [](PhysicsWorld& w, BodyId near, BodyId) { w.setShape(near, ShapeDef::box({3, 1, 3})); }, true},
        {"a box is made near", [](PhysicsWorld& w, BodyId, BodyId) { w.createBody(boxDef({0.5f, 1, 0}, {0.2f, 0.2f, 0.2f})); }, true},
        {"a box is made far", [](PhysicsWorld& w, BodyId, BodyId) { w.createBody(boxDef({0, 1, -20}, {1, 1, 1})); }, false},
        {"a layer rule changes", [](PhysicsWorld& w, BodyId, BodyId) { w.setLayersCollide(4, 5, false); }, true},
        {"a far ball falls", [](PhysicsWorld& w, BodyId, BodyId) {
             w.createBody(sphereDef({0, 50, 20}, 0.5f, BodyKind::Dynamic));
         }, false},
        {"a ball falls past", [](PhysicsWorld& w, BodyId, BodyId) {
             // Made far above (a change far away) and fallen through the box in one long step.
             w.createBody(sphereDef({0, 30, 0}, 0.5f, BodyKind::Dynamic));
         }, true},
        {"more far changes than are remembered", [](PhysicsWorld& w, BodyId, BodyId far) {
             for (int i = 0; i < 600; ++i) w.setPose(far, {20, 1, 20.0f + float(i % 2)}, Quat{});
         }, true},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.setGravity({0, -10, 0});
        BodyId near = w.createBody(boxDef({0, 1, 1.5f}, {1, 1, 1}));  // its box reaches into the asked one
        BodyId far = w.createBody(boxDef({20, 1, 20}, {1, 1, 1}));
        w.step(kDt);
        const uint64_t since = w.revision();
        EXPECT_FALSE(w.changedNear(lo, hi, since)) << c.name << ": nothing yet";
        c.change(w, near, far);
        // The ball that falls past is made 30 m up: let one step carry it through the box.
        if (std::string(c.name) == "a ball falls past") {
            EXPECT_FALSE(w.changedNear(lo, hi, since)) << c.name << ": made far above";
            w.step(2.5f);
        } else if (std::string(c.name) == "a far ball falls") {
            w.step(kDt);
        }
        EXPECT_EQ(w.changedNear(lo, hi, since), c.near) << c.name;
        EXPECT_FALSE(w.changedNear(lo, hi, w.revision())) << c.name << ": nothing since";
    }
}

// ---------------------------------------------------------------------------------------------
// Collisions

TEST(PhysicsCollision, BeginIsReportedOnceWithContactsNormalAndRelativeVelocity) {
    PhysicsWorld w;
    BodyId floor = w.createBody(boxDef({0, -0.5f, 0}, {20, 1, 20}));
    BodyId ball = w.createBody(sphereDef({0, 2, 0}, 0.5f, BodyKind::Dynamic));
    int begins = 0;
    CollisionEvent first;
    for (int i = 0; i < 150; ++i) {
        w.step(kDt);
        for (const auto& e : w.collisionEvents()) {
            if (begins++ == 0) first = e;
        }
    }
    ASSERT_EQ(begins, 1) << "resting contact is one begin, not one a step";
    CollisionEvent seen = first.self == ball ? first : first.flipped();
    EXPECT_EQ(seen.self, ball);
    EXPECT_EQ(seen.other, floor);
    ASSERT_GE(seen.contactCount, 1);
    EXPECT_NEAR(seen.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor toward the ball";
    EXPECT_NEAR(seen.contacts[0].point.y, 0.0f, 0.05f);
    // Dropped 1.5 m: about sqrt(2 g h) = 5.4 m/s downward, floor at rest.
    EXPECT_NEAR(seen.relativeVelocity.y, -5.4f, 0.3f);
    CollisionEvent other = seen.flipped();
    EXPECT_NEAR(other.relativeVelocity.y, 5.4f, 0.3f);
    EXPECT_NEAR(other.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(w.position(ball).y, 0.5f, 0.03f) << "it rests on the floor";
}

struct FilterCase {
    const char* name;
    bool layersCollide;
    bool ignorePair;
    bool floorEnabled;
    bool lands;
};

class PhysicsCollisionFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PhysicsCollisionFilter, BallLandsOnlyWhenThePairMayCollide) {
    const FilterCase& c = GetParam();
    PhysicsWorld w;
    w.setLayersCollide(8, 9, c.layersCollide);
    BodyId floor = w.createBody(boxDef({0, -0.5f, 0}, {20, 1, 20}, 8));
    BodyId ball = w.createBody(sphereDef({0, 1, 0}, 0.5f, BodyKind::Dynamic, 9));
    if (c.ignorePair) w.ignoreCollision(ball, floor);
    w.setEnabled(floor, c.floorEnabled);
    int begins = 0;
    for (int i = 0; i < 60; ++i) {
        w.step(kDt);
        begins += int(w.collisionEvents().size());
    }
    EXPECT_EQ(begins, c.lands ? 1 : 0);
    if (c.lands) EXPECT_NEAR(w.position(ball).y, 0.5f, 0.03f);
    else EXPECT_LT(w.position(ball).y, -2.0f) << "a disabled collider on a moving body still falls";
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsCollisionFilter,
                         ::testing::Values(FilterCase{"Collide", true, false, true, true},
                                           FilterCase{"LayersApart", false, false, true, false},
                                           FilterCase{"Ignored", true, true, true, false},
                                           FilterCase{"FloorDisabled", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsCollision, IgnoringCanBeUndoneAndDestroyForgetsIt) {
    PhysicsWorld w;
    BodyId floor = w.createBody(boxDef({0, -0.5f, 0}, {20, 1, 20}));
    BodyId ball = w.createBody(sphereDef({0, 0.45f, 0}, 0.5f, BodyKind::Dynamic));
    w.ignoreCollision(floor, ball);
    EXPECT_TRUE(w.ignoring(ball, floor));
    w.ignoreCollision(floor, ball, false);
    EXPECT_FALSE(w.ignoring(ball, floor));
    for (int i = 0; i < 30; ++i) w.step(kDt);
    EXPECT_NEAR(w.position(ball).y, 0.5f, 0.03f);
    w.ignoreCollision(floor, ball);
    w.destroyBody(ball);
    BodyId again = w.createBody(sphereDef({0, 0.45f, 0}, 0.5f, BodyKind::Dynamic));
    EXPECT_EQ(again.index, ball.index) << "the slot is reused";
    EXPECT_FALSE(w.ignoring(again, floor)) << "the new body does not inherit the old one's pairs";
}

TEST(PhysicsCollision, RemovingTheFloorWakesWhatRestsOnIt) {
    PhysicsWorld w;
    BodyId floor = w.createBody(boxDef({0, -0.5f, 0}, {20, 1, 20}));
    BodyId box = w.createBody(boxDef({0, 0.5f, 0}, {1, 1, 1}, 0, BodyKind::Dynamic));
    for (int i = 0; i < 300 && !w.sleeping(box); ++i) w.step(kDt);
    ASSERT_TRUE(w.sleeping(box));
    w.destroyBody(floor);
    for (int i = 0; i < 30; ++i) w.step(kDt);
    EXPECT_LT(w.position(box).y, -0.5f);
}

// The step's islands are built from the moving bodies alone (statics are never visited): bodies
// that touch share an island, so a stack sleeps together and wakes together, also after one of
// them was static for a while, among many statics.
TEST(PhysicsIslands, AStackSleepsAndWakesAsOneAmongStaticsAndAcrossKindChanges) {
    PhysicsWorld w;
    w.createBody(boxDef({0, -0.5f, 0}, {40, 1, 40}));
    for (int i = 0; i < 200; ++i) w.createBody(boxDef({float(i % 20) * 2 - 19, 5, float(i / 20) * 2 + 10}, {1, 1, 1}));
    BodyId lower = w.createBody(boxDef({0, 0.5f, 0}, {1, 1, 1}, 0, BodyKind::Dynamic));
    BodyId upper = w.createBody(boxDef({0, 1.5f, 0}, {1, 1, 1}, 0, BodyKind::Dynamic));
    BodyId apart = w.createBody(boxDef({6, 0.5f, 0}, {1, 1, 1}, 0, BodyKind::Dynamic));
    auto settle = [&] {
        for (int i = 0; i < 400 && !(w.sleeping(lower) && w.sleeping(upper) && w.sleeping(apart)); ++i) w.step(kDt);
    };
    for (int round = 0; round < 2; ++round) {
        settle();
        ASSERT_TRUE(w.sleeping(lower) && w.sleeping(upper) && w.sleeping(apart)) << "round " << round;
        EXPECT_NEAR(w.position(upper).y, 1.5f, 0.05f);
        // Pushing the lower box wakes the one on it (one island), not the one standing apart.
        w.setVelocity(lower, {2, 0, 0});
        w.step(kDt);
        EXPECT_FALSE(w.sleeping(upper)) << "round " << round;
        EXPECT_TRUE(w.sleeping(apart)) << "round " << round;
        for (int i = 0; i < 30; ++i) w.step(kDt);
        // The lower box is static for a while, then moves again.
        w.setKind(lower, BodyKind::Static);
        for (int i = 0; i < 20; ++i) w.step(kDt);
        w.setKind(lower, BodyKind::Dynamic);
    }
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 wantVelocity;  // after one 0.02 s step of (10, 0, 0) on a 2 kg body
};

class PhysicsForce : public ::testing::TestWithParam<ForceCase> {};

TEST_P(PhysicsForce, ModesScaleByMassAndTimeAsNamed) {
    const ForceCase& c = GetParam();
    PhysicsWorld w;
    BodyDef d = sphereDef({0, 0, 0}, 0.5f, BodyKind::Dynamic);
    d.mass = 2;
    d.useGravity = false;
    d.angularDrag = 0;
    BodyId b = w.createBody(d);
    w.addForce(b, {10, 0, 0}, c.mode);
    w.step(kDt);
    EXPECT_NEAR(w.velocity(b).x, c.wantVelocity.x, 1e-4f);
    w.step(kDt);
    EXPECT_NEAR(w.velocity(b).x, c.wantVelocity.x, 1e-4f) << "continuous forces last one step";
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForce,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {0.1f, 0, 0}},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {0.2f, 0, 0}},
                                           ForceCase{"Impulse", ForceMode::Impulse, {5, 0, 0}},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {10, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBody, RelativeForceAndTorqueUseTheBodyFrame) {
    PhysicsWorld w;
    BodyDef d = boxDef({0, 0, 0}, {1, 1, 1}, 0, BodyKind::Dynamic);
    d.useGravity = false;
    d.angularDrag = 0;
    d.rotation = Quat::axisAngle({0, 1, 0}, 90);  // local +Z is world +X (left-handed yaw)
    BodyId b = w.createBody(d);
    Vec3 worldForward = w.rotation(b) * Vec3{0, 0, 1};
    w.addRelativeForce(b, {0, 0, 3}, ForceMode::VelocityChange);
    w.step(kDt);
    EXPECT_NEAR(distance(w.velocity(b), worldForward * 3), 0, 1e-3f);
    w.addRelativeTorque(b, {0, 0, 2}, ForceMode::VelocityChange);
    Vec3 axis = w.rotation(b) * Vec3{0, 0, 1};
    w.step(kDt);
    EXPECT_NEAR(distance(w.angularVelocity(b), axis * 2), 0, 1e-3f);
}

TEST(PhysicsBody, MaxAngularVelocityClampsSpin) {
    PhysicsWorld w;
    BodyDef d = sphereDef({0, 0, 0}, 0.5f, BodyKind::Dynamic);
    d.useGravity = false;
    d.angularDrag = 0;
    BodyId b = w.createBody(d);
    EXPECT_FLOAT_EQ(w.maxAngularVelocity(b), 7.0f);
    w.addTorque(b, {0, 500, 0}, ForceMode::VelocityChange);
    w.step(kDt);
    EXPECT_NEAR(w.angularVelocity(b).length(), 7.0f, 1e-3f);
    w.setMaxAngularVelocity(b, 100);
    w.addTorque(b, {0, 500, 0}, ForceMode::VelocityChange);
    w.step(kDt);
    EXPECT_NEAR(w.angularVelocity(b).length(), 100.0f, 1e-2f);
}

TEST(PhysicsBody, GravityKinematicAndFreezeFlags) {
    struct Case { const char* name; bool gravity; BodyKind kind; uint32_t freeze; bool falls; };
    const Case cases[] = {
        {"falls", true, BodyKind::Dynamic, FreezeNone, true},
        {"no gravity", false, BodyKind::Dynamic, FreezeNone, false},
        {"kinematic", true, BodyKind::Kinematic, FreezeNone, false},
        {"frozen Y", true, BodyKind::Dynamic, FreezePositionY, false},
        {"frozen X only", true, BodyKind::Dynamic, FreezePositionX | FreezeRotation, true},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyDef d = sphereDef({0, 10, 0}, 0.5f, c.kind);
        d.useGravity = c.gravity;
        d.constraints = c.freeze;
        BodyId b = w.createBody(d);
        for (int i = 0; i < 25; ++i) w.step(kDt);
        EXPECT_EQ(w.position(b).y < 9.0f, c.falls) << c.name;
    }
    // Switching at run time.
    PhysicsWorld w;
    BodyId b = w.createBody(sphereDef({0, 10, 0}, 0.5f, BodyKind::Kinematic));
    w.setKind(b, BodyKind::Dynamic);
    w.setUseGravity(b, false);
    w.setVelocity(b, {1, 0, 0});
    for (int i = 0; i < 50; ++i) w.step(kDt);
    EXPECT_NEAR(w.position(b).x, 1.0f, 1e-3f);
    EXPECT_NEAR(w.position(b).y, 10.0f, 1e-3f);
    w.setUseGravity(b, true);
    w.setConstraints(b, FreezePosition);
    for (int i = 0; i < 50; ++i) w.step(kDt);
    EXPECT_NEAR(w.position(b).y, 10.0f, 1e-3f);
    w.setConstraints(b, FreezeNone);
    for (int i = 0; i < 50; ++i) w.step(kDt);
    EXPECT_LT(w.position(b).y, 9.0f);
}

TEST(PhysicsBody, ClosestPointOnBounds) {
    PhysicsWorld w;
    BodyDef d = boxDef({0, 1, 0}, {2, 2, 2});
    d.rotation = Quat::axisAngle({0, 1, 0}, 45);  // the world box grows to +-1.414 in x and z
    BodyId b = w.createBody(d);
    const float e = std::sqrt(2.0f);
    struct Case { Vec3 p, want; };
    const Case cases[] = {
        {{5, 1, 0}, {e, 1, 0}},
        {{0, 5, 0}, {0, 2, 0}},
        {{-5, -5, 5}, {-e, 0, e}},
        {{0.2f, 1.1f, -0.3f}, {0.2f, 1.1f, -0.3f}},  // inside: the point itself
    };
    for (const Case& c : cases) EXPECT_NEAR(distance(w.closestPointOnBounds(b, c.p), c.want), 0, 1e-4f);
    Bounds bb = w.bounds(b);
    EXPECT_NEAR(bb.max.x, e, 1e-4f);
    EXPECT_NEAR(bb.min.y, 0, 1e-4f);
}

TEST(PhysicsBody, StaleHandlesAreHarmless) {
    PhysicsWorld w;
    BodyId a = w.createBody(sphereDef({0, 0, 0}, 1, BodyKind::Dynamic));
    w.destroyBody(a);
    EXPECT_FALSE(w.valid(a));
    BodyId b = w.createBody(sphereDef({5, 0, 0}, 1, BodyKind::Dynamic));
    EXPECT_EQ(a.index, b.index);
    EXPECT_NE(a.generation, b.generation);
    w.setPose(a, {100, 0, 0}, Quat{});
    w.addForce(a, {1000, 0, 0});
    w.destroyBody(a);
    EXPECT_TRUE(w.valid(b));
    EXPECT_NEAR(w.position(b).x, 5, 1e-6f);
    EXPECT_FALSE(w.valid(BodyId{}));
    EXPECT_EQ(w.bodyCount(), 1);
}

TEST(PhysicsBody, BadInputGivesSmallerShapesNotCrashes) {
    PhysicsWorld w;
    auto mesh = std::make_shared<TriMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->indices = {0, 1, 2, 0, 7, 99, 1};  // one good triangle, one pointing outside, one cut short
    BodyDef m;
    m.shape = ShapeDef::triangles(mesh);
    BodyId a = w.createBody(m);
    BodyDef empty;
    empty.shape = ShapeDef::triangles(nullptr);
    BodyId b = w.createBody(empty);
    BodyDef zero = boxDef({0, 0, 0}, {0, -1, 0});
    zero.mass = -3;
    zero.kind = BodyKind::Dynamic;
    BodyId c = w.createBody(zero);
    w.setKind(a, BodyKind::Dynamic);  // a moving mesh uses its hull
    for (int i = 0; i < 5; ++i) w.step(kDt);
    EXPECT_TRUE(w.valid(a) && w.valid(b) && w.valid(c));
    EXPECT_GT(w.mass(c), 0);
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 0}, 10, kAllLayers, nullptr)) << "no direction, no ray";
    EXPECT_FALSE(w.raycast({0, 0, 0}, {1, 0, 0}, std::numeric_limits<float>::quiet_NaN(), kAllLayers, nullptr));
    std::vector<BodyId> out;
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, -1, kAllLayers, out), 0);
}

// ---------------------------------------------------------------------------------------------
// Joints

TEST(PhysicsJoint, RagdollChainFallsAndHoldsTogether) {
    PhysicsWorld w;
    w.createBody(boxDef({0, -0.5f, 0}, {20, 1, 20}));
    // Three limbs stacked along Y, joined end to end, dropped from 3 m.
    std::vector<BodyId> limbs;
    for (int i = 0; i < 3; ++i) {
        BodyDef d;
        d.shape = ShapeDef::capsule(0.1f, 0.6f, 1);
        d.kind = BodyKind::Dynamic;
        d.position = {0, 3.0f + 0.6f * float(i), 0};
        d.rotation = Quat::axisAngle({0, 0, 1}, 10);
        limbs.push_back(w.createBody(d));
    }
    JointId hip = w.createConeTwist(limbs[0], limbs[1], {{0, 3.3f, 0}, {0, 1, 0}, 30, 30, 10});
    JointId knee = w.createHinge(limbs[1], limbs[2], {{0, 3.9f, 0}, {1, 0, 0}, true, -60, 0});
    ASSERT_TRUE(w.valid(hip) && w.valid(knee));
    for (int i = 0; i < 200; ++i) w.step(kDt);
    for (BodyId l : limbs) EXPECT_LT(w.position(l).y, 1.0f) << "the ragdoll fell";
    // Neighbouring limbs stay about one limb apart (centre to centre 0.6).
    EXPECT_NEAR(distance(w.position(limbs[0]), w.position(limbs[1])), 0.6f, 0.08f);
    EXPECT_NEAR(distance(w.position(limbs[1]), w.position(limbs[2])), 0.6f, 0.08f);
    w.destroyBody(limbs[1]);
    EXPECT_FALSE(w.valid(hip));
    EXPECT_FALSE(w.valid(knee));
    for (int i = 0; i < 10; ++i) w.step(kDt);
}

TEST(PhysicsJoint, HingeToTheWorldSwingsAboutItsAnchor) {
    PhysicsWorld w;
    BodyDef d = sphereDef({1, 0, 0}, 0.1f, BodyKind::Dynamic);
    BodyId bob = w.createBody(d);
    w.createHinge(bob, {}, {{0, 0, 0}, {0, 0, 1}});
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        w.step(kDt);
        EXPECT_NEAR(w.position(bob).length(), 1.0f, 0.02f);
        lowest = std::min(lowest, w.position(bob).y);
    }
    EXPECT_LT(lowest, -0.9f) << "the pendulum swung down";
    EXPECT_NEAR(w.position(bob).z, 0, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Layers and determinism

TEST(PhysicsLayers, CollisionMatrixIsSymmetric) {
    PhysicsWorld w;
    EXPECT_TRUE(w.layersCollide(3, 7));
    w.setLayersCollide(3, 7, false);
    EXPECT_FALSE(w.layersCollide(7, 3));
    EXPECT_EQ(w.collisionMask(3), ~(1u << 7));
    EXPECT_FALSE(w.layersCollide(-1, 3));
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameTrace) {
    auto run = [] {
        PhysicsWorld w;
        w.createBody(boxDef({0, -0.5f, 0}, {20, 1, 20}));
        std::vector<BodyId> bodies;
        for (int i = 0; i < 12; ++i) {
            BodyDef d = boxDef({0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)}, {1, 1, 1}, 0, BodyKind::Dynamic);
            d.rotation = Quat::axisAngle({1, 1, 0}, float(i) * 7);
            bodies.push_back(w.createBody(d));
        }
        std::vector<float> trace;
        for (int s = 0; s < 120; ++s) {
            w.step(kDt);
            for (BodyId b : bodies) {
                Vec3 p = w.position(b);
                trace.insert(trace.end(), {p.x, p.y, p.z});
            }
            trace.push_back(float(w.collisionEvents().size()));
        }
        return trace;
    };
    EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------------------------------------
// Parking (a hidden object's body): gone for pairs, reports and queries while parked, and back the
// moment it returns, meeting the world exactly as a body made anew at that place would.

namespace {

struct ParkCase {
    const char* name;
    BodyKind kind;
    bool triggers;  // a static body makes no trigger pair with a static trigger
};

// Builds the same little world twice: a floor, two trigger zones, two crates to fall, and the body
// "X" in the first zone. Step 5 takes X away (parked in one world, destroyed in the other) while
// crate 1 falls through its place; step 60 brings X back inside the second zone, under crate 2 and
// on a ray. Each step's reports and query answers are written down by name.
struct ParkWorld {
    PhysicsWorld w;
    BodyId x;
    BodyDef xDef;
    BodyId crate1, crate2;
    static constexpr Vec3 kHome{0, 0.5f, 0}, kAway{6, 0.5f, 0};

    explicit ParkWorld(BodyKind kind) {
        w.createBody(named(boxDef({0, -0.5f, 0}, {40, 1, 40}), "Floor"));
        for (Vec3 at : {kHome, kAway}) {
            BodyDef z = named(boxDef(at, {3, 3, 3}), at.x == 0 ? "Zone1" : "Zone2");
            z.isTrigger = true;
            w.createBody(z);
        }
        xDef = named(boxDef(kHome, {2, 1, 2}, 0, kind), "X");
        x = w.createBody(xDef);
    }
    static BodyDef named(BodyDef d, const char* name) {
        d.user = const_cast<char*>(name);
        return d;
    }
    static std::string nameOf(void* user) { return user ? static_cast<const char*>(user) : "?"; }

    BodyId drop(Vec3 at, const char* name) {
        return w.createBody(named(boxDef(at, {0.5f, 0.5f, 0.5f}, 0, BodyKind::Dynamic), name));
    }

    // What the queries see at a place: a ray and a sweep straight down, a sphere overlap.
    std::string look(Vec3 at) const {
        std::string s;
        RayHit hit;
        s += w.raycast(at + Vec3{0.3f, 4, 0.3f}, {0, -1, 0}, 10, kAllLayers, &hit, QueryTriggers::Ignore) ? "ray:" + nameOf(hit.user) : "ray:-";
        s += w.sweep(at + Vec3{-0.6f, 4, -0.6f}, at + Vec3{-0.6f, -4, -0.6f}, 0.1f, 0, kAllLayers, {}, &hit) ? " sweep:" + nameOf(hit.user) : " sweep:-";
        std::vector<BodyId> found;
        w.overlapSphere(at, 0.2f, kAllLayers, found, QueryTriggers::Ignore);
        s += " overlap:";
        for (BodyId b : found) s += nameOf(w.user(b)) + ",";
        return s;
    }

    std::string reports() const {
        std::vector<std::string> lines;
        for (const auto& e : w.triggerEvents())
            lines.push_back(nameOf(e.aUser) + "/" + nameOf(e.bUser) + ":" + phaseLetter(e.phase));
        for (const auto& e : w.collisionEvents()) {
            std::string a = nameOf(e.selfUser), b = nameOf(e.otherUser);
            lines.push_back("hit " + std::min(a, b) + "-" + std::max(a, b));
        }
        std::sort(lines.begin(), lines.end());
        std::string s;
        for (const auto& l : lines) s += l + " ";
        return s;
    }

    // One line a step: the reports, then what the queries see at both of X's places.
    std::vector<std::string> run(bool park) {
        std::vector<std::string> trace;
        for (int step = 0; step < 120; ++step) {
            if (step == 5) {
                if (park) w.park(x);
                else w.destroyBody(x);
                crate1 = drop(kHome + Vec3{0, 3, 0}, "Crate1");
            }
            if (step == 60) {
                crate2 = drop(kAway + Vec3{0, 2.5f, 0}, "Crate2");
                if (park) {
                    w.unpark(x, kAway, Quat::identity());
                } else {
                    BodyDef again = xDef;
                    again.position = kAway;
                    x = w.createBody(again);
                }
                trace.push_back("shown: " + look(kAway));  // before any step
            }
            w.step(kDt);
            trace.push_back(std::to_string(step) + ": " + reports() + "| " + look(kHome) + " | " + look(kAway));
        }
        return trace;
    }
};

bool mentionsX(const std::string& line) { return line.find("X") != std::string::npos; }

}  // namespace

class PhysicsPark : public ::testing::TestWithParam<ParkCase> {};

TEST_P(PhysicsPark, AParkedBodyIsGoneUntilItReturnsAndThenMeetsWhatANewBodyWould) {
    ParkWorld parked(GetParam().kind), remade(GetParam().kind);
    const std::vector<std::string> a = parked.run(true), b = remade.run(false);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i;

    EXPECT_TRUE(mentionsX(a[0])) << a[0];
    EXPECT_EQ(parked.w.bodyCount(), remade.w.bodyCount());
    // Steps 5..59: X parked, crate 1 falls through its place onto the floor.
    bool crate1Landed = false;
    for (size_t i = 5; i < 60; ++i) {
        EXPECT_FALSE(mentionsX(a[i])) << a[i];
        crate1Landed |= a[i].find("hit Crate1-Floor") != std::string::npos;
    }
    EXPECT_TRUE(crate1Landed);
    // Shown again under crate 2: a ray, a sweep and an overlap find it before any step...
    EXPECT_NE(a[60].find("shown: ray:X sweep:X overlap:X"), std::string::npos) << a[60];
    // ...the zone it stands in reports it on the first step, and crate 2 lands on it.
    const std::string first = a[61];
    EXPECT_EQ(first.find("Zone2/X:n") != std::string::npos, GetParam().triggers) << first;
    bool crate2OnX = false;
    for (size_t i = 61; i < a.size(); ++i) crate2OnX |= a[i].find("hit Crate2-X") != std::string::npos;
    EXPECT_TRUE(crate2OnX);
    EXPECT_TRUE(parked.w.valid(parked.x));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsPark,
                         ::testing::Values(ParkCase{"Static", BodyKind::Static, false},
                                           ParkCase{"Kinematic", BodyKind::Kinematic, true},
                                           ParkCase{"Dynamic", BodyKind::Dynamic, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Steady play costs Bullet no allocation: bodies that stop and move on, a moved static, a body
// parked and shown again, resized, switched to a trigger and back, ignore pairs made and undone,
// and the queries of every step.

namespace {
std::atomic<long long> gBulletAllocs{0};
void* countedAlloc(size_t n) {
    gBulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void countedFree(void* p) { std::free(p); }
}  // namespace

TEST(PhysicsSteady, StoppingMovingParkingAndChangingBodiesAllocateNothingInBullet) {
    PhysicsWorld w;
    w.createBody(boxDef({0, -0.5f, 0}, {60, 1, 60}));
    for (int i = 0; i < 40; ++i) w.createBody(boxDef({float(i % 8) * 6 - 21, 1, float(i / 8) * 6 - 12}, {1, 2, 1}));
    BodyId mover = w.createBody(sphereDef({-10, 0.5f, 3}, 0.4f, BodyKind::Kinematic));
    BodyId door = w.createBody(boxDef({5, 1, 5}, {2, 2, 0.2f}));
    BodyId crate = w.createBody(boxDef({0, 0.5f, 0}, {1, 1, 1}, 0, BodyKind::Dynamic));
    BodyId ball = w.createBody(sphereDef({2, 0.5f, 0}, 0.5f, BodyKind::Dynamic));
    BodyDef z = boxDef({-8, 1, 3}, {3, 2, 3});
    z.isTrigger = true;
    BodyId zone = w.createBody(z);
    w.reserveForPlay();
    std::vector<BodyId> found;
    std::vector<RayHit> hits;
    found.reserve(64);
    hits.reserve(64);
    // The first step and ray of a scene rebalance the tree its bodies were made into and give the
    // ray walk its stack: once, as the scene opens.
    w.step(kDt);
    w.raycastAll({-20, 0.5f, 3}, {1, 0, 0}, 40, kAllLayers, hits);

    btAlignedAllocSetCustom(countedAlloc, countedFree);
    for (int i = 0; i < 400; ++i) {
        const int phase = i % 40;
        if (phase < 15) w.setPose(mover, {-10 + 0.2f * float(phase), 0.5f, 3}, Quat::identity());  // walks, then stands
        if (i % 7 == 0) w.setPose(door, {5, 1, 5}, Quat::axisAngle({0, 1, 0}, float(i % 90)));
        if (phase == 10) w.park(ball);
        if (phase == 20) w.unpark(ball, {2.0f + float(i % 3), 0.5f, 0}, Quat::identity());
        if (phase == 25) w.setShape(ball, ShapeDef::sphere(i % 80 < 40 ? 0.3f : 0.5f));
        if (phase == 30) w.setTrigger(zone, false);
        if (phase == 32) w.setTrigger(zone, true);
        if (phase == 34) w.ignoreCollision(crate, ball, true);
        if (phase == 38) w.ignoreCollision(crate, ball, false);
        if (phase == 5) w.addForce(crate, {30, 200, 0}, ForceMode::Impulse);  // hops, lands, rests
        w.step(kDt);
        found.clear();
        hits.clear();
        w.overlapSphere({2, 0.5f, 0}, 2, kAllLayers, found);
        w.raycastAll({-20, 0.5f, 3}, {1, 0, 0}, 40, kAllLayers, hits);
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(gBulletAllocs.load(), 0);
    EXPECT_FALSE(w.parked(ball));
}

// Nor do the first steps of a world whose islands are bigger than any before (Bullet's island
// lists, which cannot be sized from outside, were grown by the world's rehearsal).
TEST(PhysicsSteady, AFreshWorldsFirstPilesAllocateNothingInBullet) {
    PhysicsWorld w;
    w.createBody(boxDef({0, -0.5f, 0}, {60, 1, 60}));
    for (int pile = 0; pile < 6; ++pile)
        for (int level = 0; level < 8; ++level)
            w.createBody(boxDef({float(pile) * 4 - 10, 0.5f + 1.02f * float(level), 0}, {1, 1, 1}, 0, BodyKind::Dynamic));
    w.reserveForPlay();
    w.optimize();
    gBulletAllocs = 0;
    btAlignedAllocSetCustom(countedAlloc, countedFree);
    for (int i = 0; i < 60; ++i) w.step(kDt);
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(gBulletAllocs.load(), 0);
    EXPECT_GT(w.stats().manifolds, 40);
}

// Static colliders live in the broadphase's fixed tree; one moved onto a body that rests must meet
// it as a moving one would: a solid box touches it, a trigger box enters and, moved off again,
// exits. A sleeping body meets it once it wakes (two resting things make no reports), from the
// pair the move itself found: the crate, woken in place, does not move far enough to seek pairs.
struct MovedStaticCase {
    const char* name;
    bool trigger;
    bool asleep;
};

class PhysicsMovedStatic : public ::testing::TestWithParam<MovedStaticCase> {};

TEST_P(PhysicsMovedStatic, MeetsARestingBodyAsAMovingOneWould) {
    const MovedStaticCase& c = GetParam();
    PhysicsWorld w;
    w.createBody(boxDef({0, -0.5f, 0}, {20, 1, 20}));
    for (int i = 0; i < 30; ++i) w.createBody(boxDef({float(i % 6) * 3 - 8, 4, float(i / 6) * 3 + 6}, {1, 1, 1}));
    BodyId crate = w.createBody(boxDef({0, 0.5f, 0}, {1, 1, 1}, 0, BodyKind::Dynamic));
    BodyDef s = boxDef({8, 0.5f, -8}, {1, 1, 1});
    s.isTrigger = c.trigger;
    BodyId lid = w.createBody(s);
    for (int i = 0; i < 300 && (c.asleep ? !w.sleeping(crate) : i < 20); ++i) w.step(kDt);
    ASSERT_EQ(w.sleeping(crate), c.asleep);

    auto touches = [&] {
        int n = 0;
        for (const auto& e : w.collisionEvents()) n += (e.self == lid && e.other == crate) || (e.self == crate && e.other == lid);
        return n;
    };
    std::string trace;
    int begins = 0;
    w.setPose(lid, {0, 1.45f, 0}, Quat::identity());  // onto the crate, a little into it
    for (int i = 0; i < 10; ++i) {
        if (i == 2 && c.asleep) w.wake(crate);
        w.step(kDt);
        begins += touches();
        if (stepTrace(w) != ".") trace += stepTrace(w).substr(0, 1);
    }
    w.setPose(lid, {8, 0.5f, -8}, Quat::identity());
    for (int i = 0; i < 10; ++i) {
        w.step(kDt);
        begins += touches();
        if (stepTrace(w) != ".") trace += stepTrace(w).substr(0, 1);
    }
    if (c.trigger) {
        EXPECT_EQ(begins, 0);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front(), 'n');
        EXPECT_EQ(trace.back(), 'x');
        EXPECT_EQ(std::count(trace.begin(), trace.end(), 'n'), 1) << trace;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), 'x'), 1) << trace;
    } else {
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(trace, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsMovedStatic,
                         ::testing::Values(MovedStaticCase{"SolidOntoStill", false, false}, MovedStaticCase{"SolidOntoSleeping", false, true},
                                           MovedStaticCase{"TriggerOntoStill", true, false},
                                           MovedStaticCase{"TriggerOntoSleeping", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });
