// Physics components in a running engine, on the tiny scenes of tests/fixtures/physics.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"

namespace nr {

// Writes every report it receives into one shared trace, with the object names.
class PhysicsProbe : public Behaviour {
    NR_TYPE(PhysicsProbe)
public:
    static std::vector<std::string>& trace() {
        static std::vector<std::string> t;
        return t;
    }
    static std::vector<Collision>& collisions() {
        static std::vector<Collision> c;
        return c;
    }
    void onTriggerEnter(Collider& o) override { trace().push_back(object().name() + " enter " + o.object().name()); }
    void onTriggerStay(Collider& o) override { trace().push_back(object().name() + " stay " + o.object().name()); }
    void onTriggerExit(Collider& o) override { trace().push_back(object().name() + " exit " + o.object().name()); }
    void onCollisionEnter(const Collision& c) override {
        trace().push_back(object().name() + " hit " + c.gameObject->name());
        collisions().push_back(c);
    }
};
NR_REGISTER(PhysicsProbe, "Behaviour")

class PointerProbe : public Behaviour {
    NR_TYPE(PointerProbe)
public:
    void onPointerEnter() override { PhysicsProbe::trace().push_back(object().name() + " pointer enter"); }
    void onPointerExit() override { PhysicsProbe::trace().push_back(object().name() + " pointer exit"); }
};
NR_REGISTER(PointerProbe, "Behaviour")

namespace {

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        log().setEcho(false);
        PhysicsProbe::trace().clear();
        PhysicsProbe::collisions().clear();
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_TEST_DIR) + "/fixtures/physics", std::string(NR_SOURCE_DIR) + "/data"};
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override {
        engine.reset();
        log().setEcho(true);
    }
    Scene& open(const char* name) {
        EXPECT_TRUE(engine->openScene(name)) << name;
        return *engine->scene();
    }
    // One physics step a frame.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->frame(0.02f);
    }
    std::vector<std::string> takeTrace() {
        std::vector<std::string> t;
        t.swap(PhysicsProbe::trace());
        return t;
    }
    std::unique_ptr<Engine> engine;
};

using Trace = std::vector<std::string>;

// The hover pick runs only when what lies under the pointer may have changed; a still pointer
// still sees the view turn.
TEST_F(PhysicsScene, HoverFollowsThePointerAndTheViewAndNeedsAPointer) {
    engine->openLoadedScene(std::make_unique<Scene>("Hover"));
    Scene& s = *engine->scene();
    Object* eye = s.createObject("Eye");
    eye->add<Camera>()->isMain = true;
    Object* box = s.createObject("Box");
    box->setPosition({0, 0, 5});
    box->setLocalScale({100, 100, 1});  // fills the view until the pointer arrives: any pick would find it
    box->add<BoxCollider>();
    box->add<PointerProbe>();
    const Vec2 centre{float(engine->render().displayWidth) / 2, float(engine->render().displayHeight) / 2};
    struct Step { int what; Trace expect; const char* why; };
    enum { kNothing, kPointAtCentre, kTurnAway, kTurnBack, kPointAtCorner };
    const Step steps[] = {
        {kNothing, {}, "no pointer yet: nothing is hovered, though the box is straight ahead"},
        {kPointAtCentre, {"Box pointer enter"}, "the pointer arrives over the box"},
        {kNothing, {}, "nothing moved"},
        {kTurnAway, {"Box pointer exit"}, "the view turned under a still pointer"},
        {kTurnBack, {"Box pointer enter"}, "and back"},
        {kPointAtCorner, {"Box pointer exit"}, "the pointer left the box"},
    };
    for (const Step& st : steps) {
        if (st.what == kPointAtCentre) {
            box->setLocalScale({1, 1, 1});
            engine->input().pointerMoved(centre);
        }
        if (st.what == kPointAtCorner) engine->input().pointerMoved({1, 1});
        if (st.what == kTurnAway) eye->setEulerAngles({0, 90, 0});
        if (st.what == kTurnBack) eye->setEulerAngles({0, 0, 0});
        step(2);
        EXPECT_EQ(takeTrace(), st.expect) << st.why;
    }
}

// Static colliders are only looked at when their object or one above it changed; every way of
// changing one must still reach the body.
TEST_F(PhysicsScene, StaticCollidersFollowEveryChangeOfTheirObjectOrItsParents) {
    engine->openLoadedScene(std::make_unique<Scene>("Statics"));
    Scene& s = *engine->scene();
    Object* room = s.createObject("Room");
    Object* wall = s.createObject("Wall", room);
    wall->setPosition({0, 0, 5});
    wall->add<BoxCollider>();
    Object* other = s.createObject("Other");
    // Where a ray along +Z from the origin (on the default layers) first meets the wall; -1: not at all.
    auto hitZ = [&] {
        step();
        RaycastHit h;
        return Physics::raycast({0, 0, 0}, {0, 0, 1}, &h, 100) ? h.point.z : -1.0f;
    };
    ASSERT_NEAR(hitZ(), 4.5f, 1e-3f);
    struct Case { const char* change; std::function<void()> apply; float z; };
    const Case cases[] = {
        {"the wall moves", [&] { wall->setLocalPosition({0, 0, 8}); }, 7.5f},
        {"its parent moves", [&] { room->setPosition({0, 0, 2}); }, 9.5f},
        {"its parent turns half round", [&] { room->setRotation(Quat::euler({0, 180, 0})); }, -1.0f},
        {"and back", [&] { room->setLocalEulerAngles({0, 0, 0}); }, 9.5f},
        {"its parent grows", [&] { room->setLocalScale({1, 1, 0.5f}); }, 5.75f},
        {"it moves to a layer rays skip", [&] { wall->setLayer(2); }, -1.0f},
        {"and back", [&] { wall->setLayer(0); }, 5.75f},
        {"it is put under another object", [&] { wall->setParent(other, false); }, 7.5f},
        {"nothing changes", [] {}, 7.5f},
        {"its new parent moves", [&] { other->setPosition({0, 0, 1}); }, 8.5f},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_NEAR(hitZ(), c.z, 1e-3f) << c.change;
    }
}

TEST_F(PhysicsScene, TriggerVolumeReportsEnterStayEveryStepAndExitOnceToBothSides) {
    Scene& s = open("PhysicsTriggers");
    Object* ball = s.find("Ball");
    ASSERT_TRUE(ball);
    step();
    EXPECT_EQ(takeTrace(), Trace{});

    std::vector<Trace> perStep;
    for (int i = 0; i <= 12; ++i) {
        ball->setPosition({-3.0f + 0.5f * float(i), 0, 0});
        step();
        perStep.push_back(takeTrace());
    }
    const Trace none;
    const Trace enter = {"Volume enter Ball", "Ball enter Volume", "Volume stay Ball", "Ball stay Volume"};
    const Trace stay = {"Volume stay Ball", "Ball stay Volume"};
    const Trace exit = {"Volume exit Ball", "Ball exit Volume"};
    // Overlapping while |x| < 1.25: x = -1 (step 4) to x = 1 (step 8).
    const std::vector<Trace> want = {none, none, none, none, enter, stay, stay, stay, stay, exit, none, none, none};
    ASSERT_EQ(perStep.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(perStep[i], want[i]) << "step " << i;
}

TEST_F(PhysicsScene, SwitchedOffColliderNeitherReportsNorIsTappable) {
    Scene& s = open("PhysicsTriggers");
    Object* ball = s.find("Ball");
    ball->setPosition({0, 0, 0});
    step();
    EXPECT_FALSE(takeTrace().empty());
    auto* vol = s.find("Volume")->get<Collider>();
    vol->setEnabled(false);
    step(3);
    EXPECT_EQ(takeTrace(), Trace{});
    Value v;
    ASSERT_TRUE(readField(*vol, "enabled", v));
    EXPECT_FALSE(v.b);
    vol->setEnabled(true);
    step();
    EXPECT_EQ(takeTrace().front(), "Volume enter Ball");
    s.find("Volume")->setActive(false);
    step(2);
    EXPECT_EQ(takeTrace(), Trace{}) << "a hidden volume reports nothing";
}

TEST_F(PhysicsScene, RaycastRespectsMaskAndLength) {
    open("PhysicsQueries");
    const uint32_t walls = 1u << Physics::nameToLayer("Walls");
    const uint32_t props = 1u << Physics::nameToLayer("Props");
    struct Case { uint32_t mask; float length; const char* want; float distance; };
    const Case cases[] = {
        {Physics::kDefaultLayers, 10, "Wall", 1.5f},  // "Off" at z 1 is switched off
        {props, 10, "Crate", 3.5f},
        {props, 3.4f, nullptr, 0},
        {walls | props, 1.4f, nullptr, 0},
        {1u << Physics::nameToLayer("Enemy"), 10, nullptr, 0},  // nothing of the enemy's straight ahead
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::raycast({0, 0, 0}, {0, 0, 1}, &hit, c.length, c.mask);
        if (!c.want) {
            EXPECT_FALSE(got) << "hit " << (got ? hit.gameObject()->name() : "");
            continue;
        }
        ASSERT_TRUE(got) << c.want;
        EXPECT_EQ(hit.gameObject()->name(), c.want);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
    // Straight down onto the plane primitive scaled to 5 x 5.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2, 0, 2}, {0, -1, 0}, &hit, 5, walls));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    EXPECT_FALSE(Physics::raycast({2.6f, 0, 0}, {0, -1, 0}, &hit, 5, walls)) << "beyond the scaled plane";
    EXPECT_TRUE(Physics::linecast({0, 0, 0}, {0, 0, 3}, walls));
    EXPECT_FALSE(Physics::linecast({0, 0, 0}, {0, 0, 1.4f}, walls));
}

// Rays answered from a gathered neighbourhood give exactly what Physics::raycast gives: inside it,
// on the edge of it, leaving it, after the world changed, and on a layer of few bodies.
TEST_F(PhysicsScene, ANeighbourhoodAnswersShortRaysAsRaycastDoes) {
    engine->openLoadedScene(std::make_unique<Scene>("Near"));
    Scene& s = *engine->scene();
    Object* floor = s.createObject("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->setLocalScale({20, 1, 20});
    floor->add<BoxCollider>();
    // Enough bodies that queries walk the broadphase; small balls a step apart, a few high.
    for (int i = 0; i < 64; ++i) {
        Object* b = s.createObject("Ball" + std::to_string(i));
        b->setPosition({float(i % 8) - 3.5f, 0.2f + 0.5f * float(i % 3 == 0), float(i / 8) - 3.5f});
        b->setLocalScale({0.4f, 0.4f, 0.4f});
        b->add<SphereCollider>();
    }
    step(2);
    Physics::RayNeighbourhood near;
    auto same = [&](Vec3 o, Vec3 d, float len, uint32_t mask, const char* why) {
        RaycastHit a, b;
        bool ga = Physics::raycast(o, d, &a, len, mask), gb = near.raycast(o, d, &b, len, mask);
        ASSERT_EQ(ga, gb) << why << " from " << o.x << "," << o.y << "," << o.z;
        if (!ga) return;
        EXPECT_EQ(a.collider, b.collider) << why;
        EXPECT_FLOAT_EQ(a.distance, b.distance) << why;
        EXPECT_EQ(a.point, b.point) << why;
        EXPECT_EQ(a.normal, b.normal) << why;
    };
    int hits = 0;
    for (int k = 0; k < 200; ++k) {
        Vec3 c{float(k % 17) * 0.45f - 3.8f, 0.3f, float(k % 13) * 0.6f - 3.8f};
        near.gather(c, 0.6f);
        EXPECT_LT(near.gathered(), 12) << "only what is near, not the whole world";
        const Vec3 dirs[] = {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, Vec3{1, -1, 1}.normalized()};
        for (const Vec3& d : dirs) {
            same(c, d, 0.5f, Physics::kDefaultLayers, "inside");
            same(c, d, 0.6f, Physics::kDefaultLayers, "to the edge");
            same(c, d, 3.0f, Physics::kDefaultLayers, "leaving it: cast as usual");
            hits += Physics::raycast(c, d, nullptr, 0.5f);
        }
    }
    EXPECT_GT(hits, 100) << "the rays meet balls and the floor";
    // After a change of the world the gathered bodies may be stale: a ball moved under the ray.
    near.gather({10, 0.3f, 10}, 0.6f);
    s.find("Ball0")->setPosition({10, 0.2f, 10});
    step(1);
    same({10, 0.8f, 10}, {0, -1, 0}, 0.55f, Physics::kDefaultLayers, "the world changed");
    RaycastHit h;
    ASSERT_TRUE(near.raycast({10, 0.8f, 10}, {0, -1, 0}, &h, 0.55f));
    EXPECT_EQ(h.gameObject()->name(), "Ball0");
    // A layer of few bodies is listed whole, as raycast lists it.
    const int enemy = Physics::nameToLayer("Enemy");
    s.find("Ball9")->setLayer(enemy);
    step(1);
    near.gather(s.find("Ball9")->position(), 0.6f, 1u << enemy);
    EXPECT_EQ(near.gathered(), 1);
    same(s.find("Ball9")->position() + Vec3{0, 0.5f, 0}, {0, -1, 0}, 0.55f, 1u << enemy, "few bodies");
    same(s.find("Ball9")->position() + Vec3{0, 0.5f, 0}, {0, -1, 0}, 0.55f, Physics::kDefaultLayers, "other layers: as usual");
}

TEST_F(PhysicsScene, SphereOverlapFindsExactlyTheCollidersOnItsLayers) {
    Scene& s = open("PhysicsQueries");
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    const uint32_t enemy = 1u << Physics::nameToLayer("Enemy");
    const uint32_t walls = 1u << Physics::nameToLayer("Walls");
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.6f, enemy)), (Names{"Guard", "Sense"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.6f, walls)), (Names{"Floor", "Wall"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.6f, enemy | walls)), (Names{"Floor", "Guard", "Sense", "Wall"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 0.9f, enemy | walls)), Names{}) << "all just out of reach";
    EXPECT_FALSE(Physics::checkSphere({0, 0, 0}, 1.6f, 1u << Physics::nameToLayer("NPC")));

    // Showing "Hidden" and switching "Off" on brings them into the queries.
    s.find("Hidden")->setActive(true);
    s.find("Off")->get<Collider>()->setEnabled(true);
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 0.9f, enemy | walls)), (Names{"Hidden", "Off"}));
    EXPECT_EQ(Physics::nameToLayer("Nothing"), -1);
    EXPECT_EQ(Physics::nameToLayer("Default"), 0);
}

TEST_F(PhysicsScene, FallingBodyHitsTheFloorOnceWithRelativeVelocityAndMovesItsObject) {
    Scene& s = open("PhysicsFall");
    Object* crate = s.find("Crate");
    step(80);
    Trace t = takeTrace();
    EXPECT_EQ(t, Trace{"Crate hit Floor"}) << "one begin for a landing, none while resting";
    ASSERT_EQ(PhysicsProbe::collisions().size(), 1u);
    const Collision& c = PhysicsProbe::collisions()[0];
    EXPECT_NEAR(c.relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.0f), 0.4f) << "fell 2 m";
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_EQ(c.contacts[0].otherCollider->object().name(), "Floor");
    // The collider sits 0.5 above the object's origin; the crate rests with its origin on the floor.
    EXPECT_NEAR(crate->position().y, 0.0f, 0.03f);
    Rigidbody* rb = crate->get<Rigidbody>();
    EXPECT_NEAR(rb->velocity().length(), 0, 0.05f);

    // A push in the default mode, and a script teleport that the body follows.
    rb->AddForce({0, 2 * 9.81f * 50, 0});
    step();
    EXPECT_GT(rb->velocity().y, 5);
    crate->setPosition({10, 5, 0});
    rb->setVelocity({0, 0, 0});
    step();
    EXPECT_NEAR(crate->position().x, 10, 1e-3f);
    EXPECT_LT(crate->position().y, 5.2f);

    // Switching the collider off leaves the body falling through the floor.
    step(100);
    crate->get<Collider>()->setEnabled(false);
    step(50);
    EXPECT_LT(crate->position().y, -1.0f);
    EXPECT_NEAR(s.find("Crate")->get<Collider>()->closestPointOnBounds({100, 0, 0}).x, 10.5f, 0.05f);
}

// A hidden object's body waits out of the world (a kept shot, a nest's spider): shown again it is
// where its object now is, at rest and awake, and collides as a body made there would. A pair it
// ignored ends with hiding, as it did when hiding destroyed the body (a kept shot goes to another
// shooter).
TEST_F(PhysicsScene, AHiddenBodyComesBackAtItsObjectAtRestAndCollidesAsBefore) {
    Scene& s = open("PhysicsFall");
    Object* crate = s.find("Crate");
    auto* box = crate->get<Collider>();
    auto* floor = s.find("Floor")->get<Collider>();
    Rigidbody* rb = crate->get<Rigidbody>();
    phys::PhysicsWorld& w = *Physics::world();
    const int bodies = w.bodyCount();
    step(10);
    ASSERT_LT(rb->velocity().y, -1.0f) << "falling when hidden";
    Physics::ignoreCollision(box, floor);
    const phys::BodyId kept = box->body();
    const uint32_t props = 1u << Physics::nameToLayer("Props");

    crate->setActive(false);
    EXPECT_EQ(w.bodyCount(), bodies - 1);
    EXPECT_FALSE(Physics::checkSphere({0, 1, 0}, 3.0f, props)) << "a hidden body is not in the queries";
    crate->setPosition({3, 4, 0});
    step(3);
    EXPECT_EQ(crate->position(), (Vec3{3, 4, 0})) << "nothing moves a hidden body";

    crate->setActive(true);
    EXPECT_EQ(box->body(), kept) << "kept, not made again";
    EXPECT_EQ(w.bodyCount(), bodies);
    EXPECT_EQ(rb->velocity(), Vec3{});
    EXPECT_EQ(rb->angularVelocity(), Vec3{});
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_FALSE(w.ignoring(box->body(), floor->body()));
    EXPECT_NEAR(box->bounds().center().y, 4.5f, 1e-4f) << "at its object, collider centre included";
    EXPECT_TRUE(Physics::checkSphere({3, 4.5f, 0}, 0.2f, props));
    step(80);
    EXPECT_EQ(takeTrace(), Trace{"Crate hit Floor"}) << "falls from rest onto the floor, once";
    EXPECT_NEAR(crate->position().y, 0.0f, 0.03f);
    EXPECT_NEAR(crate->position().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsScene, RagdollTemplateFallsWhenCopiedIntoTheScene) {
    Scene& s = open("PhysicsFall");
    std::string err;
    auto prefab = Assets::get().load<Prefab>("Ragdoll", err);
    ASSERT_TRUE(prefab) << err;
    Object* doll = s.instantiate(*prefab, {5, 3, 0}, Quat::axisAngle({0, 0, 1}, 20));
    ASSERT_TRUE(doll);
    Object* thigh = doll->child("Thigh");
    Object* shin = thigh ? thigh->child("Shin") : nullptr;
    ASSERT_TRUE(thigh && shin);
    step(150);
    EXPECT_LT(doll->position().y, 1.0f);
    EXPECT_LT(shin->position().y, 1.2f) << "the top limb came down too";
    EXPECT_NEAR(distance(doll->position(), thigh->position()), 0.6f, 0.1f) << "the joints hold the limbs together";
    EXPECT_NEAR(distance(thigh->position(), shin->position()), 0.6f, 0.1f);
}

}  // namespace
}  // namespace nr
