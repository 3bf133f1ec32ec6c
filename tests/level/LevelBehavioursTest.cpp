// Level behaviours driven through a real headless engine: the parts scenario scripts cannot reach
// (random draws, running sequences, the pointer over an object, a scene opened twice).
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Gui.h"
#include "level/Dissolve.h"
#include "level/PCEnergy.h"
#include "level/PicapDisk.h"
#include "level/ToggleDoors.h"
#include "level/mn_FallingObject.h"
#include "tests/level/LevelFixture.h"

namespace nr::test {

// Puts level behaviours into small JSON scenes and checks the state they leave on their own and
// neighbouring components. A test opens its scene first, because components are then fetched by
// object name from the scene that is open. It lets frames pass so that the behaviours start, and
// then drives them by a direct call, a named message or pointer input. Results are read back from
// bodies, sounds, materials, the scheduler or the drawn GUI commands. Frames between steps matter:
// some checks depend on two calls falling in the same frame, others on a press and a release
// falling in different ones.
class LevelBehaviours : public LevelTest {};

// [SECTION] falling props -----------------------------------------------------------------------
struct Knock {
    // The impact speed, the draw that stands in for a random number, and the value written to
    // m_Persistence.
    float speed, r, persistence;
    bool bounce;        // spun and a sound played
    bool colliderOff;   // let go through what it rests on
};

class FallingKnocks : public LevelTest, public ::testing::WithParamInterface<Knock> {};

TEST_P(FallingKnocks, SpeedAndDrawDecide) {
    const Knock k = GetParam();
    // Gravity is off, so nothing but the knock can move the can. The source is set to play on
    // awake, so the silence expected below has to come from the behaviour.
    open(R"({"name": "Can", "position": [0, 5, 0], "components": [
               {"type": "BoxCollider", "size": [0.2, 0.3, 0.2]}, {"type": "Rigidbody", "useGravity": false},
               {"type": "AudioSource", "playOnAwake": true, "clip": "hit_thud"},
               {"type": "mn_FallingObject", "m_BounceSounds": ["hit_thud", "footstep_1"], "m_Persistence": )" +
         std::to_string(k.persistence) + "}]}");
    frames(1);
    auto& fall = comp<mn_FallingObject>("Can");
    auto& sound = comp<AudioSource>("Can");
    EXPECT_FALSE(sound.isPlaying()) << "a falling prop is silent until it hits something";
    EXPECT_EQ(comp<AudioSource>("Can").dopplerLevel, 0);
    // The draw is passed in, which makes the outcome of each row repeatable.
    fall.knock(k.speed, k.r);
    frames(2);
    EXPECT_EQ(fall.bounces(), k.bounce ? 1 : 0);
    EXPECT_EQ(sound.oneShotCount() > 0, k.bounce);
    float spin = comp<Rigidbody>("Can").angularVelocity().length();
    // The two limits leave a gap between a real spin and rounding noise, so a barely turning can
    // passes neither.
    if (k.bounce) EXPECT_GT(spin, 0.01f);
    else EXPECT_LT(spin, 1e-4f);
    EXPECT_EQ(comp<BoxCollider>("Can").enabled(), !k.colliderOff);
}

// Speed is compared first: above 2 the can bounces and the draw is ignored, as with 5.0 and a draw
// of 0.9 against 0.5. At 2 or below, the collider goes off only if the draw is greater than the
// persistence: 0.9 beats 0.5, 0.4 does not, and 1.0 against 1.0 is a tie that keeps it on.
INSTANTIATE_TEST_SUITE_P(Table, FallingKnocks, ::testing::Values(
    Knock{2.0f, 0.9f, 1.0f, false, false},    // exactly 2: no sound, no torque
    Knock{2.01f, 0.3f, 1.0f, true, false},
    Knock{5.0f, 0.9f, 0.5f, true, false},     // a hard knock never drops it
    Knock{1.0f, 0.9f, 0.5f, false, true},     // soft, and the draw beats the persistence
    Knock{1.0f, 0.4f, 0.5f, false, false},
    Knock{0.5f, 1.0f, 1.0f, false, false}));  // the default persistence keeps it for good

TEST_F(LevelBehaviours, FallingPropIsReleasedWhenEnabled) {
    // The collider, constraints and spin limit all start at values other than those expected, so a
    // check passes only if the behaviour wrote the new one.
    open(R"({"name": "Can", "components": [{"type": "BoxCollider", "enabled": false},
               {"type": "Rigidbody", "useGravity": false, "constraints": 126, "maxAngularVelocity": 7},
               {"type": "mn_FallingObject"}]})");
    frames(1);
    EXPECT_EQ(comp<Rigidbody>("Can").constraints, 0);
    EXPECT_EQ(comp<Rigidbody>("Can").maxAngularVelocity, 100);
    EXPECT_TRUE(comp<BoxCollider>("Can").enabled());
}

// [SECTION] doors -------------------------------------------------------------------------------
TEST_F(LevelBehaviours, TwoOpenCallsBeforeTheFlagFlipsStartTheMotionTwice) {
    open(R"({"name": "Door", "components": [{"type": "Animation", "playAutomatically": false},
               {"type": "AudioSource", "playOnAwake": false}, {"type": "BoxCollider"},
               {"type": "DoorOpen_1", "Door": "Door", "DoorO": "Door", "DoorOpen": "level_DoorOpen",
                "DoorClose": "level_DoorClose", "openSound": "door_creak", "closeSound": "door_slam"}]})");
    frames(1);
    // Counted relative to what already runs, since the scene may have sequences of its own.
    size_t before = engine->scheduler().runningCount();
    // No frame runs between the two messages, so the second still finds the door marked closed and
    // is not turned away.
    sendMessage(&obj("Door"), "opendoor");
    sendMessage(&obj("Door"), "opendoor");
    EXPECT_EQ(engine->scheduler().runningCount(), before + 2);
    EXPECT_EQ(comp<AudioSource>("Door").oneShotCount(), 2);
    // Long enough for both sequences to end, which the return to the first count confirms.
    seconds(1.3f);
    EXPECT_FALSE(comp<DoorOpen_1>("Door").isClosed());
    EXPECT_EQ(engine->scheduler().runningCount(), before);
    EXPECT_TRUE(comp<BoxCollider>("Door").enabled());
}

// [SECTION] the computer quest's stage ----------------------------------------------------------
static const char* kComputer = R"(
    {"name": "PC", "components": [{"type": "BoxCollider"}, {"type": "PCEnergy"}]},
    {"name": "Disk", "components": [{"type": "PicapDisk"}]})";

TEST_F(LevelBehaviours, TheStageLivesWithTheSceneAndStartsAgainAtZero) {
    // This reference is used only until the second open, which puts another scene in its place.
    Scene& first = open(kComputer);
    frames(1);
    sendMessage(&obj("Disk"), "Picap");
    sendMessage(&obj("Disk"), "Picap");
    EXPECT_EQ(comp<PCEnergy>("PC").stage(), 2);
    EXPECT_EQ(PCEnergy::stageOf(first), 2);
    open(kComputer);
    // Read before a frame has run: the new scene starts at 0 and does not carry over the 2.
    EXPECT_EQ(comp<PCEnergy>("PC").stage(), 0);
    frames(1);
    sendMessage(&obj("Disk"), "Picap");
    EXPECT_EQ(comp<PCEnergy>("PC").stage(), 1);
}

// [SECTION] dissolve ----------------------------------------------------------------------------
TEST_F(LevelBehaviours, DissolveLooksAreSetOnTheObjectsOwnMaterialOnly) {
    open(R"({"name": "A", "components": [{"type": "MeshRenderer"},
               {"type": "DSAvto", "dissolvePattern": "level_dissolve_noise", "dissolveEmissionColor": [1, 0.5, 0, 1],
                "zvuk": "Z"}]},
            {"name": "B", "components": [{"type": "MeshRenderer"}]},
            {"name": "Z", "active": false})");
    frames(1);
    const Material& m = comp<MeshRenderer>("A").material();
    EXPECT_EQ(m.shader, "Dissolve");
    EXPECT_EQ(m.getTexture("_DissolveTex"), "level_dissolve_noise");
    // The 9 is a fallback far from the expected value, so a property that was never set fails
    // here.
    EXPECT_FLOAT_EQ(m.getFloat("_DissolveEmissionThickness", 9), -0.05f);
    Color c = m.getColor("_DissolveEmissionColor");
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    // The offset is drawn at random, so only its bounds can be checked, 1 to 10 on both axes.
    Vec2 off = m.getTextureOffset("_DissolveTex");
    EXPECT_GE(off.x, 1.0f);
    EXPECT_LE(off.x, 10.0f);
    EXPECT_GE(off.y, 1.0f);
    EXPECT_LE(off.y, 10.0f);
    // B has a renderer but no dissolve, so a property showing up here would mean a shared material
    // had been changed.
    EXPECT_FALSE(comp<MeshRenderer>("B").material().hasProperty("_DissolvePower"));
    EXPECT_TRUE(obj("Z").activeSelf());
}

TEST_F(LevelBehaviours, PointerReleasesOverDVTestRestartTheLookButKeepTheProgress) {
    open(R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "isMain": true}]},
            {"name": "Doll", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"},
               {"type": "DVTest", "dissolvePattern": "level_dissolve_noise", "zvuk": "Z"}]},
            {"name": "Z"})");
    const RenderSettings& rs = engine->render();
    // The camera looks from the origin along +Z and the doll stands straight ahead at 5, so the
    // middle of the display is over it.
    engine->input().pointerMoved({float(rs.displayWidth) / 2, float(rs.displayHeight) / 2});
    frames(2);
    auto& doll = comp<Dissolve>("Doll");
    ASSERT_TRUE(doll.pointerOver());
    EXPECT_FALSE(doll.dissolving());
    // Press and release get a frame each, so that the behaviour sees both; the release is what
    // starts the look.
    auto click = [&] {
        engine->input().buttonEvent(0, true);
        frames(1);
        engine->input().buttonEvent(0, false);
        frames(1);
    };
    click();
    EXPECT_TRUE(doll.dissolving());
    seconds(1);
    float slice = doll.slice();
    Vec2 first = comp<MeshRenderer>("Doll").material().getTextureOffset("_DissolveTex");
    click();
    Vec2 second = comp<MeshRenderer>("Doll").material().getTextureOffset("_DissolveTex");
    // A restart draws a new offset, which is how it can be told from a dissolve that simply runs
    // on.
    EXPECT_NE(first.x, second.x);
    // The slice falls while dissolving, and the two frames of the second click take it further
    // down.
    EXPECT_LT(doll.slice(), slice) << "the progress is kept, not reset to 0";
    engine->input().pointerMoved({1, 1});
    frames(1);
    EXPECT_FALSE(doll.pointerOver());
}

// [SECTION] screens -----------------------------------------------------------------------------
TEST_F(LevelBehaviours, TheCursorFollowsThePointerOnlyWhileItIsOverTheScreen) {
    // Only the cursor's width is given; the height of 48 expected below is the behaviour's own
    // default.
    open(R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "isMain": true}]},
            {"name": "TV", "position": [0, 0, 4], "components": [{"type": "BoxCollider", "size": [2, 2, 0.1]},
               {"type": "screen_on_off", "myCursor": "level_cursor_hand", "cursorSizeX": 40}]})");
    auto cursors = [&] {
        int n = 0;
        for (auto& c : engine->gui().commands())
            if (c.kind == GuiCommand::Kind::Texture && c.texture.name() == "level_cursor_hand") ++n;
        return n;
    };
    const RenderSettings& rs = engine->render();
    // Off centre on purpose: at the exact middle y and height - y are equal, and a missing flip
    // would go unnoticed.
    Vec2 p{float(rs.displayWidth) / 2 + 10, float(rs.displayHeight) / 2 - 20};
    frames(2);
    EXPECT_EQ(cursors(), 0);
    engine->input().pointerMoved(p);
    frames(1);
    ASSERT_EQ(cursors(), 1);
    for (auto& c : engine->gui().commands())
        if (c.kind == GuiCommand::Kind::Texture) {
            EXPECT_FLOAT_EQ(c.rect.x, p.x);
            // Pointer y counts up from the bottom and GUI y down from the top, so a pointer 20
            // below the middle is drawn 20 below it, at height / 2 + 20.
            EXPECT_FLOAT_EQ(c.rect.y, float(rs.displayHeight) - p.y);
            EXPECT_FLOAT_EQ(c.rect.w, 40);
            EXPECT_FLOAT_EQ(c.rect.h, 48);
        }
    engine->input().pointerMoved({2, 2});
    frames(1);
    EXPECT_EQ(cursors(), 0);
}

}  // namespace nr::test
