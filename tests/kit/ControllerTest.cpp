// The controller on the shipped player prefab: keys, touches, the pad's axes, look, run, taps.
#include <gtest/gtest.h>

#include "engine/kit/CharacterMotor.h"
#include "engine/kit/EventHub.h"
#include "engine/kit/FirstPersonController.h"
#include "engine/kit/PauseMenu.h"
#include "engine/kit/TouchControls.h"
#include "engine/kit/TouchLook.h"
#include "engine/scene/Behaviour.h"
#include "tests/kit/KitFixture.h"

namespace nr {
class KitTapProbe : public Behaviour {
    NR_TYPE(KitTapProbe)
public:
    int taps = 0;
    void onTap() override { ++taps; }
};
NR_REGISTER(KitTapProbe, "Behaviour")
}  // namespace nr

namespace nr::test {
namespace {

// Touches in pointer coordinates (origin bottom-left) of the default 1280x720 display.
Touch finger(int id, Vec2 p, Touch::Phase ph) { return Touch{id, p, {}, ph}; }

struct KeyCase { std::vector<int> keys; Vec2 wish; };

TEST_F(KitTest, KeysAndThePadAxisMakeTheWish) {
    const float d = 0.7071068f;
    const KeyCase cases[] = {
        {{'w'}, {0, 1}}, {{'s'}, {0, -1}}, {{'a'}, {-1, 0}}, {{'d'}, {1, 0}},
        {{key::Up}, {0, 1}}, {{key::Left}, {-1, 0}},
        {{'w', 'd'}, {d, d}}, {{'w', 's'}, {0, 0}},
    };
    for (const auto& c : cases) {
        open(player());
        frames(1);
        for (int k : c.keys) in().keyEvent(k, true);
        frames(1);
        auto* fpc = obj("Player").get<FirstPersonController>();
        EXPECT_NEAR(fpc->wishX(), c.wish.x, 1e-5f) << c.keys.size();
        EXPECT_NEAR(fpc->wishY(), c.wish.y, 1e-5f) << c.keys.size();
        in().releaseAll();
    }
    open(player());
    in().setMoveAxis({0.25f, -0.5f});
    frames(1);
    EXPECT_NEAR(obj("Player").get<FirstPersonController>()->wishX(), 0.25f, 1e-6f);
    EXPECT_NEAR(obj("Player").get<FirstPersonController>()->wishY(), -0.5f, 1e-6f);
}

TEST_F(KitTest, TheMoveStickFollowsItsFingerAndASecondFingerLooks) {
    open(player());
    frames(1);
    auto* stick = obj("Player/NGUI/MoveStick").get<TouchStick>();
    auto* look = obj("Player").get<TouchLook>();
    auto* fpc = obj("Player").get<FirstPersonController>();
    // The stick sits 180 px from the bottom-left corner; its full deflection is 100 px.
    Vec2 centre{180, 180};
    in().setTouches({finger(1, centre, Touch::Phase::Began)});
    frames(1);
    EXPECT_TRUE(stick->held());
    in().setTouches({finger(1, centre + Vec2{0, 100}, Touch::Phase::Moved)});
    frames(1);
    EXPECT_NEAR(stick->valueY(), 1, 1e-4f);
    EXPECT_NEAR(fpc->wishY(), 1, 1e-4f);
    // Beyond the rim it stays at full deflection; a finger wandering off keeps the stick.
    in().setTouches({finger(1, {180 + 300, 180}, Touch::Phase::Moved)});
    frames(1);
    EXPECT_NEAR(stick->valueX(), 1, 1e-4f);
    EXPECT_NEAR(fpc->wishX(), 1, 1e-4f);

    // A second finger in the look area turns the view; the stick's finger does not.
    float yaw0 = look->yaw();
    in().setTouches({finger(1, {480, 180}, Touch::Phase::Stationary), finger(2, {1000, 400}, Touch::Phase::Began)});
    frames(1);
    in().setTouches({finger(1, {480, 180}, Touch::Phase::Stationary), finger(2, {1100, 400}, Touch::Phase::Moved)});
    frames(1);
    EXPECT_NEAR(look->yaw() - yaw0, 100 * look->rotationSensitivityX, 1e-3f);
    EXPECT_NEAR(fpc->wishX(), 1, 1e-4f);
    // Lifting the stick's finger centres the stick.
    in().setTouches({finger(1, {480, 180}, Touch::Phase::Ended), finger(2, {1100, 400}, Touch::Phase::Stationary)});
    frames(1);
    EXPECT_FALSE(stick->held());
    EXPECT_NEAR(fpc->wishX(), 0, 1e-6f);
}

TEST_F(KitTest, LookSensitivitiesScaleTheTurnAndThePitchIsClamped) {
    struct Case { float sx, sy; Vec2 drag; float yaw, pitch; };
    const Case cases[] = {
        {0.3f, 0.2f, {100, 50}, 30, 10},
        {0.7f, 0.6f, {100, 50}, 70, 30},
        {0.45f, 0.3f, {-100, -1000}, 315, -80},  // down to the limit
    };
    for (const auto& c : cases) {
        open(player());
        frames(1);
        auto* look = obj("Player").get<TouchLook>();
        look->rotationSensitivityX = c.sx;
        look->rotationSensitivityY = c.sy;
        in().addLook(c.drag);  // screen pixels at 720 high are reference pixels
        frames(1);
        EXPECT_NEAR(look->yaw(), c.yaw, 1e-3f);
        EXPECT_NEAR(look->pitch(), c.pitch, 1e-3f);
        // Looking up tilts the camera's view up; the body turns but stays upright.
        Object& cam = obj("Player/Camera");
        EXPECT_EQ(cam.forward().y > 0, c.pitch > 0);
        EXPECT_NEAR(obj("Player").up().y, 1, 1e-5f);
    }
}

TEST_F(KitTest, LookMovementIsMeasuredAgainstTheReferenceHeight) {
    engine->setDisplay(2560, 1440);
    open(player());
    frames(1);
    auto* look = obj("Player").get<TouchLook>();
    in().addLook({200, 0});  // 200 px of a 1440 px screen are 100 reference px
    frames(1);
    EXPECT_NEAR(look->yaw(), 100 * look->rotationSensitivityX, 1e-3f);
    // A film turned the body meanwhile: looking goes on from where it faces now.
    obj("Player").setEulerAngles({0, 200, 0});
    in().addLook({20, 0});
    frames(1);
    EXPECT_NEAR(look->yaw(), 200 + 10 * look->rotationSensitivityX, 1e-3f);
}

TEST_F(KitTest, RunButtonAndShiftRunOnlyWhileMovingForward) {
    open(player());
    frames(1);
    auto* run = obj("Player").get<RunActivity>();
    in().keyEvent(key::LeftShift, true);
    frames(1);
    EXPECT_FALSE(run->active());  // standing still: no run
    in().keyEvent('w', true);
    frames(1);
    EXPECT_TRUE(run->active());
    in().keyEvent(key::LeftShift, false);
    frames(1);
    EXPECT_FALSE(run->active());
    // The on-screen run button (bottom-right, 160 px in, 170 px up) is a held control.
    in().setTouches({finger(3, {1280 - 160, 170}, Touch::Phase::Began)});
    frames(1);
    EXPECT_TRUE(obj("Player/NGUI/Run").get<TouchButton>()->held());
    EXPECT_TRUE(run->active());
    in().setTouches({finger(3, {1280 - 160, 170}, Touch::Phase::Ended)});
    frames(1);
    EXPECT_FALSE(run->active());
}

TEST_F(KitTest, TheCentreTapReachesWhatTheViewRestsOn) {
    open(player() + R"(,
        {"name": "Door", "position": [0, 1.6, 3], "components": [{"type": "BoxCollider", "size": [0.5, 1, 0.2]}, {"type": "KitTapProbe"}]},
        {"name": "Far", "position": [8, 1.6, 60], "components": [{"type": "BoxCollider"}, {"type": "KitTapProbe"}]})");
    frames(1);
    in().keyEvent('e', true);
    frames(2);  // the tap lands in the next frame's pointer step
    EXPECT_EQ(obj("Door").get<KitTapProbe>()->taps, 1);
    in().keyEvent('e', false);
    // Beyond the reach nothing is tapped.
    obj("Player").get<TouchLook>()->setView(7.6f, 0);
    frames(1);
    in().keyEvent('e', true);
    frames(2);
    EXPECT_EQ(obj("Far").get<KitTapProbe>()->taps, 0);
    EXPECT_EQ(obj("Door").get<KitTapProbe>()->taps, 1);
    in().keyEvent('e', false);
    obj("Player").get<FirstPersonController>()->interactRange = 100;
    frames(1);
    in().keyEvent('e', true);
    frames(2);
    EXPECT_EQ(obj("Far").get<KitTapProbe>()->taps, 1);
}

TEST_F(KitTest, AFingerOnAControlNeverTapsTheWorldBehindIt) {
    // A tappable wall right behind the move stick's spot on the screen.
    open(player() + R"(,
        {"name": "Wall", "position": [0, 1.6, 2], "components": [{"type": "BoxCollider", "size": [40, 40, 0.2]}, {"type": "KitTapProbe"}]})");
    frames(1);
    in().pointerMoved({180, 180});
    in().buttonEvent(0, true);
    frames(1);
    EXPECT_EQ(obj("Wall").get<KitTapProbe>()->taps, 0);
    in().buttonEvent(0, false);
    frames(1);
    // The look area lies over the world: a finger there taps what it touches.
    in().pointerMoved({900, 360});
    in().buttonEvent(0, true);
    frames(1);
    EXPECT_EQ(obj("Wall").get<KitTapProbe>()->taps, 1);
}

TEST_F(KitTest, ThePausedWorldIsNotTappedButThePanelsButtonsAre) {
    open(player() + R"(,
        {"name": "Wall", "position": [0, 1.6, 2], "components": [{"type": "BoxCollider", "size": [40, 40, 0.2]}, {"type": "KitTapProbe"}]})");
    frames(1);
    in().keyEvent(key::Escape, true);
    frames(1);
    in().keyEvent(key::Escape, false);
    auto* pm = obj("Player/NGUI").get<PauseMenu>();
    ASSERT_TRUE(pm->paused());
    in().pointerMoved({900, 500});  // over the world, beside the panel's buttons
    in().buttonEvent(0, true);
    frames(1);
    in().buttonEvent(0, false);
    frames(1);
    EXPECT_EQ(obj("Wall").get<KitTapProbe>()->taps, 0);
    EXPECT_TRUE(pm->paused());
    in().pointerMoved({640, 360 + 120});  // "Resume", 120 px above the centre
    in().buttonEvent(0, true);
    frames(1);
    EXPECT_FALSE(pm->paused());
    EXPECT_EQ(engine->time().timeScale, 1);
}

TEST_F(KitTest, PauseStopsTimeAndLeavingTheMenuAlwaysRestartsIt) {
    open(player());
    frames(1);
    auto* pm = obj("Player/NGUI").get<PauseMenu>();
    engine->time().timeScale = 0.5f;
    in().keyEvent(key::Escape, true);
    frames(1);
    EXPECT_TRUE(pm->paused());
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_FALSE(obj("Player").get<FirstPersonController>()->hasControl());
    // Destroying the interface while paused gives the time its old scale back.
    engine->scene()->destroy(&obj("Player/NGUI"));
    frames(1);
    EXPECT_EQ(engine->time().timeScale, 0.5f);
}

TEST_F(KitTest, FreezeObjectsHoldThePlayerWhileShownTheLastEventWins) {
    open(player() + R"(,
        {"name": "Friz", "active": false, "components": [{"type": "Freeze"}]},
        {"name": "AntiFriz", "active": false, "components": [{"type": "Unfreeze"}]})");
    frames(1);
    auto* fpc = obj("Player").get<FirstPersonController>();
    struct Step { const char* object; bool show; bool frozen; };
    const Step steps[] = {
        {"Friz", true, true}, {"AntiFriz", true, false}, {"Friz", false, false},
        {"Friz", true, true}, {"Friz", false, false}, {"AntiFriz", false, false},
    };
    for (const auto& s : steps) {
        obj(s.object).setActive(s.show);
        frames(1);
        EXPECT_EQ(fpc->frozen, s.frozen) << s.object << (s.show ? " shown" : " hidden");
    }
}

}  // namespace
}  // namespace nr::test
