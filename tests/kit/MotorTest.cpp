// The character motor on the physics world: speeds in every direction, walls, steps, falls, jumps.
#include <gtest/gtest.h>

#include "engine/kit/CharacterMotor.h"
#include "engine/kit/FirstPersonController.h"
#include "engine/scene/Behaviour.h"
#include "tests/kit/KitFixture.h"

namespace nr {
// Counts the trigger volume's enter reports.
class KitZoneProbe : public Behaviour {
    NR_TYPE(KitZoneProbe)
public:
    int entered = 0;
    void onTriggerEnter(Collider&) override { ++entered; }
};
NR_REGISTER(KitZoneProbe, "Behaviour")

// Counts the solid bodies that struck its object.
class KitHitProbe : public Behaviour {
    NR_TYPE(KitHitProbe)
public:
    int struck = 0;
    void onCollisionEnter(const Collision&) override { ++struck; }
};
NR_REGISTER(KitHitProbe, "Behaviour")
}  // namespace nr

namespace nr::test {
namespace {

// A motor on a bare capsule, driven by the wish directly (no controller).
std::string body(const std::string& motorFields = "", const char* pos = "[0, 0, 0]") {
    return std::string(R"({"name": "Body", "position": )") + pos + R"(, "components": [
        {"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "CharacterMotor", "maxGroundAcceleration": 0)" + motorFields + "}]}";
}

struct SpeedCase { Vec2 wish; float expected; };

TEST_F(KitTest, EachDirectionMovesAtItsMaximumSpeedAndMixesFollowTheEllipse) {
    // Forward 5, sideways 4.5, backwards 4. A diagonal meets the ellipse with half-axes 4.5 and 5
    // (or 4): r = 1 / sqrt(cos²/a² + sin²/b²) at 45°.
    auto ellipse = [](float a, float b) { return 1.0f / std::sqrt(0.5f / (a * a) + 0.5f / (b * b)); };
    const SpeedCase cases[] = {
        {{0, 1}, 5}, {{0, -1}, 4}, {{1, 0}, 4.5f}, {{-1, 0}, 4.5f},
        {{0.7071068f, 0.7071068f}, ellipse(4.5f, 5)}, {{-0.7071068f, -0.7071068f}, ellipse(4.5f, 4)},
        {{0, 0.5f}, 2.5f},  // half a push, half the speed
        {{0, 3}, 5},        // longer than 1 is cut to 1
    };
    for (const auto& c : cases) {
        open(body());
        frames(2);
        auto* m = obj("Body").get<CharacterMotor>();
        Vec3 start = m->position();
        for (int i = 0; i < 60; ++i) {
            m->setMoveWish(c.wish);
            frames(1);
        }
        Vec3 d = m->position() - start;
        EXPECT_NEAR(Vec3(d.x, 0, d.z).length(), c.expected, 1e-3f) << c.wish.x << "," << c.wish.y;
        EXPECT_NEAR(d.y, 0, 1e-4f);
        EXPECT_TRUE(m->grounded());
    }
}

TEST_F(KitTest, SpeedsFollowTheObjectsHeadingAndTheRunScale) {
    open(body(R"(, "maxForwardSpeed": 3)"));
    obj("Body").setEulerAngles({0, 90, 0});  // facing +X
    frames(1);
    auto* m = obj("Body").get<CharacterMotor>();
    for (int i = 0; i < 30; ++i) {
        m->setMoveWish({0, 1}, 2);
        frames(1);
    }
    EXPECT_NEAR(m->position().x, 3.0f, 1e-3f);  // 3 m/s doubled, half a second
    EXPECT_NEAR(m->position().z, 0.0f, 1e-3f);
}

TEST_F(KitTest, AccelerationRampsTheSpeedUp) {
    open(body(R"(, "maxGroundAcceleration": 30, "maxForwardSpeed": 5)"));
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    m->setMoveWish({0, 1});
    frames(1);
    EXPECT_NEAR(m->speed(), 0.5f, 1e-4f);  // 30 m/s² for 1/60 s
    for (int i = 0; i < 20; ++i) { m->setMoveWish({0, 1}); frames(1); }
    EXPECT_NEAR(m->speed(), 5, 1e-4f);
}

TEST_F(KitTest, NoControlNoMoveButGravityStillActs) {
    open(body(R"(, "canControl": false)", "[0, 2, 0]"));
    auto* m = obj("Body").get<CharacterMotor>();
    for (int i = 0; i < 90; ++i) { m->setMoveWish({0, 1}); frames(1); }
    EXPECT_NEAR(m->position().z, 0, 1e-5f);
    EXPECT_NEAR(m->position().y, 0, 1e-4f);  // fell 2 m and landed on the floor
    EXPECT_TRUE(m->grounded());
    EXPECT_TRUE(m->hits().empty());  // standing touches nothing new

    open(body("", "[0, 1, 0]"));
    m = obj("Body").get<CharacterMotor>();
    bool landed = false;
    for (int i = 0; i < 60 && !landed; ++i) {
        frames(1);
        for (auto& h : m->hits()) landed = landed || (h.collider.gameObject() == &obj("Floor") && h.moveDirection.y < 0);
    }
    EXPECT_TRUE(landed);
}

TEST_F(KitTest, WallsStopTheCapsuleAndItSlidesAlongThem) {
    // A wall across +Z whose face is at z = 3, and one along +X at x = 2 (a corner).
    open(body() + R"(,
        {"name": "WallZ", "position": [0, 1.5, 3.5], "components": [{"type": "BoxCollider", "size": [20, 3, 1]}]},
        {"name": "WallX", "position": [2.5, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 20]}]})");
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    // Straight at the wall: stops a radius short of it.
    for (int i = 0; i < 120; ++i) { m->setMoveWish({0, 1}); frames(1); }
    EXPECT_NEAR(m->position().z, 3 - 0.35f, 0.02f);
    EXPECT_NEAR(m->position().x, 0, 0.02f);
    // The wall it pushes against is what the move touched, once, with the move's direction.
    ASSERT_EQ(m->hits().size(), 1u);
    EXPECT_EQ(m->hits()[0].collider.gameObject(), &obj("WallZ"));
    EXPECT_NEAR(m->hits()[0].moveDirection.z, 1, 1e-4f);
    EXPECT_NEAR(m->hits()[0].normal.z, -1, 1e-4f);
    // Diagonally into it: the along-the-wall part goes on until the corner's other wall.
    for (int i = 0; i < 120; ++i) { m->setMoveWish({0.7071f, 0.7071f}); frames(1); }
    EXPECT_NEAR(m->position().z, 3 - 0.35f, 0.02f);
    EXPECT_NEAR(m->position().x, 2 - 0.35f, 0.02f);
}

// A motor standing still skips its probes, but whatever changes around it still reaches it: a wall
// pushed into it, the floor taken away.
TEST_F(KitTest, AStandingMotorStillFeelsTheWorldChange) {
    open(body() + R"(,
        {"name": "Wall", "position": [0, 1.5, 3.5], "components": [{"type": "BoxCollider", "size": [20, 3, 1]}]})");
    frames(30);
    auto* m = obj("Body").get<CharacterMotor>();
    ASSERT_TRUE(m->grounded());
    obj("Wall").setPosition({0, 1.5f, 0.6f});  // its face now 0.1 m into the capsule
    frames(3);
    EXPECT_NEAR(m->position().z, 0.1f - 0.35f, 0.02f) << "pushed out of the wall that moved into it";
    obj("Wall").setActive(false);
    obj("Floor").setActive(false);
    frames(30);
    EXPECT_FALSE(m->grounded());
    EXPECT_LT(m->position().y, -0.5f) << "falls once the floor is gone";
}

TEST_F(KitTest, FastMovesDoNotTunnelThroughThinWalls) {
    open(body(R"(, "maxForwardSpeed": 200)") + R"(,
        {"name": "Thin", "position": [0, 1, 2], "components": [{"type": "BoxCollider", "size": [20, 2, 0.05]}]})");
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    for (int i = 0; i < 10; ++i) { m->setMoveWish({0, 1}); frames(1); }  // 3.3 m a frame
    EXPECT_LT(m->position().z, 2 - 0.3f);
}

TEST_F(KitTest, StepsUpToTheOffsetAreClimbedAndHigherOnesBlock) {
    open(body(R"(, "stepOffset": 0.35)") + R"(,
        {"name": "Low", "position": [0, 0.15, 3], "components": [{"type": "BoxCollider", "size": [2, 0.3, 2]}]},
        {"name": "High", "position": [5, 0.3, 3], "components": [{"type": "BoxCollider", "size": [2, 0.6, 2]}]})");
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    for (int i = 0; i < 50; ++i) { m->setMoveWish({0, 1}); frames(1); }  // onto the low step
    EXPECT_NEAR(m->position().y, 0.3f, 1e-3f);
    EXPECT_TRUE(m->grounded());
    for (int i = 0; i < 60; ++i) { m->setMoveWish({0, 1}); frames(1); }  // off its far side
    EXPECT_NEAR(m->position().y, 0.0f, 1e-3f);

    m->teleport({5, 0, 0});
    frames(2);
    for (int i = 0; i < 60; ++i) { m->setMoveWish({0, 1}); frames(1); }  // the high one blocks
    EXPECT_NEAR(m->position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(m->position().z, 2 - 0.35f, 0.02f);
}

TEST_F(KitTest, JumpsRiseToTheirHeightAndLand) {
    open(body(R"(, "jumpEnabled": true, "jumpHeight": 1, "gravity": 15)"));
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    ASSERT_TRUE(m->grounded());
    m->requestJump();
    frames(1);
    EXPECT_TRUE(m->jumping());
    EXPECT_FALSE(m->grounded());
    float top = 0;
    int airborne = 1;
    while (m->jumping() && airborne < 300) {
        top = std::max(top, m->position().y);
        frames(1);
        ++airborne;
    }
    EXPECT_NEAR(top, 1.0f, 0.05f);
    EXPECT_TRUE(m->grounded());
    EXPECT_NEAR(m->position().y, 0, 1e-4f);
    // sqrt(2h/g) up and as long down: about 0.73 s.
    EXPECT_NEAR(airborne * kKitDt, 2 * std::sqrt(2.0f / 15), 0.05f);
}

TEST_F(KitTest, JumpingNeedsItEnabledAndTheGround) {
    open(body(R"(, "jumpEnabled": false)", "[0, 0, 0]"));
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    m->requestJump();
    frames(5);
    EXPECT_FALSE(m->jumping());
    EXPECT_NEAR(m->position().y, 0, 1e-4f);
}

TEST_F(KitTest, TriggerVolumesDoNotStopThePlayerButNotice) {
    open(body() + R"(,
        {"name": "Zone", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true},
                                                     {"type": "KitZoneProbe"}]})");
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    for (int i = 0; i < 60; ++i) { m->setMoveWish({0, 1}); frames(1); }
    EXPECT_NEAR(m->position().z, 5, 1e-3f);
    EXPECT_EQ(obj("Zone").get<KitZoneProbe>()->entered, 1);
}

// A thrown ball meets the capsule the motor moves, standing and walking, from ahead and from the
// side, as it meets any other solid body: both sides hear of it and the ball stops there.
TEST_F(KitTest, AThrownBallStrikesTheMovedCapsule) {
    struct Case { Vec2 wish; Vec3 from; Vec3 velocity; };
    const Case cases[] = {
        {{0, 0}, {0, 1, 4}, {0, 0, -15}},
        {{0, 1}, {0, 1, 6}, {0, 0, -15}},
        {{1, 0}, {-4, 1.2f, 0.2f}, {15, 0, 0}},
    };
    for (const Case& c : cases) {
        open(body() + R"(,
            {"name": "Ball", "position": [)" + std::to_string(c.from.x) + "," + std::to_string(c.from.y) + "," +
             std::to_string(c.from.z) + R"(], "scale": [0.2, 0.2, 0.2], "components": [
                {"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}, {"type": "KitHitProbe"}]})");
        obj("Body").add<KitHitProbe>();
        frames(2);
        auto* m = obj("Body").get<CharacterMotor>();
        obj("Ball").get<Rigidbody>()->setVelocity(c.velocity);
        for (int i = 0; i < 40; ++i) { m->setMoveWish(c.wish); frames(1); }
        EXPECT_EQ(obj("Body").get<KitHitProbe>()->struck, 1) << c.from.x << "," << c.from.z;
        EXPECT_EQ(obj("Ball").get<KitHitProbe>()->struck, 1) << c.from.x << "," << c.from.z;
        // It bounced off or stopped at the capsule; it did not fly through.
        Vec3 b = obj("Ball").position() - m->position();
        EXPECT_LT(dot(Vec3{b.x, 0, b.z}, c.velocity), 0.0f) << c.from.x << "," << c.from.z;
    }
}

TEST_F(KitTest, ACeilingStopsAJump) {
    open(body(R"(, "jumpEnabled": true, "jumpHeight": 2)") + R"(,
        {"name": "Ceiling", "position": [0, 2.5, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 4]}]})");
    frames(2);
    auto* m = obj("Body").get<CharacterMotor>();
    m->requestJump();
    float top = 0;
    for (int i = 0; i < 120; ++i) { frames(1); top = std::max(top, m->position().y); }
    EXPECT_LE(top + 1.8f, 2.4f + 1e-3f);  // the head never passes the ceiling's underside
    EXPECT_TRUE(m->grounded());
}

}  // namespace
}  // namespace nr::test

namespace nr::test {
namespace {

// The same input, replayed on the same room, walks the same path to the last bit.
TEST_F(KitTest, AReplayedWalkRetracesItsPathExactly) {
    auto walk = [&] {
        open(player() + R"(,
            {"name": "Pillar", "position": [1, 1.5, 4], "rotation": [0, 30, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 1]}]},
            {"name": "Step", "position": [-2, 0.15, 6], "components": [{"type": "BoxCollider", "size": [2, 0.3, 2]}]})");
        std::vector<Vec3> path;
        for (int i = 0; i < 400; ++i) {
            in().setMoveAxis({std::sin(i * 0.05f) * 0.6f, 1});
            in().addLook({std::cos(i * 0.03f) * 4, 0});
            in().keyEvent(key::LeftShift, (i / 50) % 2 == 0);
            frames(1);
            path.push_back(obj("Player").position());
        }
        in().releaseAll();
        return path;
    };
    std::vector<Vec3> first = walk(), second = walk();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    EXPECT_GT(distance(first.front(), first.back()), 5.0f);  // it did get somewhere
}

}  // namespace
}  // namespace nr::test
