/*
 * Runs the Animation and Animator components inside a live scene. Each test opens a level through
 * the AVEngineTest fixture, lets time pass with seconds or frames, and then reads poses, playing
 * states, event calls or log lines. AnimProbe is added to the door to receive its clip's events,
 * while ClipCaller holds a clip and two objects so the last test can see what is made ready as a
 * scene opens. Expected angles and times come from the level's clips, so a change to that data
 * moves these numbers too.
 */
#include "engine/anim/Animation.h"

#include "engine/scene/Behaviour.h"
#include "tests/audio/EngineFixture.h"

namespace nr {

// Receives the door clip's events.
class AnimProbe : public Behaviour {
    NR_TYPE(AnimProbe)
public:
    int opened = 0;
    // Starts at 0, so a later 0.6 shows that the event passed on its argument.
    float lastCreak = 0;
    void Opened() { ++opened; }
    void Creak(float v) { lastCreak = v; }
};
NR_REGISTER(AnimProbe, "Behaviour", NR_FIELD(opened), NR_OP(Opened), NR_OP(Creak))

// Names a clip and two animated objects, as a level behaviour that plays a motion by asset does.
class ClipCaller : public Behaviour {
    NR_TYPE(ClipCaller)
public:
    ObjectRef gate, crate;
    AssetRef<AnimClip> motion;
};
NR_REGISTER(ClipCaller, "Behaviour", NR_FIELD(gate), NR_FIELD(crate), NR_FIELD(motion))

}  // namespace nr

using namespace nr;
using nr::test::AVEngineTest;

namespace {
// Heading in degrees, between -180 and 180, found by turning the forward vector and taking
// atan2(x, z): a result of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yaw(const Object& o) {
    Vec3 f = o.localRotation() * Vec3::forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}
}  // namespace

TEST_F(AVEngineTest, ClipMovesTheObjectAndItsChildAndCallsEventOperations) {
    open("AnimRoom");
    Object& door = obj("Door");
    // Added before play so that the door has a receiver when the events come due;
    // EventWithoutAReceiverIsLoggedOnce runs the same door without it.
    auto* probe = door.add<AnimProbe>();
    auto* anim = door.get<Animation>();
    ASSERT_TRUE(anim);
    EXPECT_FALSE(anim->isPlaying()) << "playAutomatically is off";
    EXPECT_TRUE(anim->hasClip("DoorClose"));
    ASSERT_TRUE(anim->play());
    // The door turns 90 degrees in about one second, so half a second gives 45. The tolerance of
    // 1.5 degrees equals about 1/60 s of that motion.
    seconds(0.5f);
    EXPECT_NEAR(yaw(door), 45, 1.5f);
    EXPECT_NEAR(obj("Door/Handle").localPosition().y, 0.9f, 1e-4f);
    EXPECT_NEAR(probe->lastCreak, 0.6f, 1e-6f);
    EXPECT_EQ(probe->opened, 0);
    // Brings the total to 1.05 s, a little past the end, so the result does not hang on which
    // frame reaches the last key.
    seconds(0.55f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(yaw(door), 90, 1e-3f) << "a clip that ends leaves its last pose";
    EXPECT_EQ(probe->opened, 1);
    // One more second after the end shows that the event is not called again and the pose does not
    // spring back.
    seconds(1);
    EXPECT_EQ(probe->opened, 1);
    EXPECT_NEAR(yaw(door), 90, 1e-3f);
    // Playing another clip by name, then the same clip again from its start.
    EXPECT_TRUE(anim->play("DoorClose"));
    seconds(0.9f);
    EXPECT_NEAR(yaw(door), 0, 1e-3f);
}

TEST_F(AVEngineTest, PlayAutomaticallyAndProperties) {
    open("AnimRoom");
    // Nothing calls play in this test: after a single frame the fan must already be playing by
    // itself.
    frames(1);
    auto* fan = obj("Fan").get<Animation>();
    Value v;
    // Read by field name rather than through the C++ getters, so this covers what name lookup
    // exposes. The bool arrives in v.b and the text in v.s.
    ASSERT_TRUE(readField(*fan, "isPlaying", v));
    EXPECT_TRUE(v.b);
    ASSERT_TRUE(readField(*fan, "currentClip", v));
    EXPECT_EQ(v.s, "Spin");
    seconds(3);
    EXPECT_TRUE(fan->isPlaying()) << "loops";
}

TEST_F(AVEngineTest, EventWithoutAReceiverIsLoggedOnce) {
    open("AnimRoom");
    auto* anim = obj("Door").get<Animation>();
    // The clip plays past its end twice, so its event comes due twice, yet one log line is
    // expected.
    anim->play();
    seconds(1.2f);
    anim->play();
    seconds(1.2f);
    int lines = 0;
    for (auto& l : log().history())
        if (l.text.find("\"Opened\"") != std::string::npos && l.text.find("Door") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(AVEngineTest, AnimatorFollowsParametersFromCode) {
    open("AnimRoom");
    Object& hound = obj("Hound");
    auto* a = hound.get<Animator>();
    ASSERT_TRUE(a);
    frames(1);
    EXPECT_EQ(a->currentState(), "Idle");
    // Setting a parameter only stores it; the transitions are tested when the machine advances in
    // the next frame.
    EXPECT_TRUE(a->setFloat("speed", 2));
    frames(1);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_TRUE(a->setTrigger("bite"));
    frames(1);
    EXPECT_EQ(a->currentState(), "Bite");
    seconds(0.3f);
    EXPECT_GT(hound.localPosition().z, 0.3f) << "the bite clip lunges the hound forward";
    // Now 0.7 s after the bite began. speed is still 2, so the hound must end up in Run again and
    // not rest in Idle.
    seconds(0.4f);
    EXPECT_EQ(a->currentState(), "Run");
    Value v;
    ASSERT_TRUE(readField(*a, "state", v));
    EXPECT_EQ(v.s, "Run");
    EXPECT_FALSE(a->setTrigger("jump"));
    EXPECT_TRUE(log().contains("no trigger parameter \"jump\""));
    // Sets the trigger by operation name with a text Value, instead of calling the method
    // directly.
    EXPECT_EQ(sendMessage(&hound, "setTrigger", Value::of("death")), 1);
    seconds(1.5f);
    EXPECT_EQ(a->currentState(), "Death");
    EXPECT_TRUE(a->machine().player().isPlaying("Death"));
}

TEST_F(AVEngineTest, DisabledAnimatorWaitsUntilEnabled) {
    open("AnimRoom");
    auto* doll = obj("Doll").get<Animator>();
    ASSERT_TRUE(doll);
    // Set while the animator is disabled: the trigger must stay pending through the half second
    // and be used in the first frame after enabling.
    doll->setTrigger("bite");
    seconds(0.5f);
    EXPECT_EQ(doll->currentState(), "Idle");
    doll->setEnabled(true);
    frames(1);
    EXPECT_EQ(doll->currentState(), "Bite");
}

TEST_F(AVEngineTest, RagdollTakesAClipUnderANewName) {
    open("AnimRoom");
    Object& fan = obj("Fan");
    auto* anim = fan.get<Animation>();
    std::string err;
    auto death = Assets::get().load<AnimClip>("HoundDeath", err);
    ASSERT_TRUE(death) << err;
    // From here on the clip answers to the new name in crossFade, isPlaying and length.
    anim->addClip(death, "DeathAnimation");
    EXPECT_TRUE(anim->crossFade("DeathAnimation", 0.3f));
    // Slightly longer than the 0.3 s fade, so the old clip must have stopped by now.
    seconds(0.35f);
    EXPECT_FALSE(anim->isPlaying("Spin"));
    EXPECT_TRUE(anim->isPlaying("DeathAnimation"));
    EXPECT_NEAR(anim->length("DeathAnimation"), 1.2f, 1e-6f);
}

TEST_F(AVEngineTest, ATrackForAMissingChildIsSkippedWithOneWarning) {
    open("AnimRoom");
    Object& fan = obj("Fan");
    std::string err;
    // This local hides the fixture's open method, so the scene has to be opened before this line.
    auto open = Assets::get().load<AnimClip>("DoorOpen", err);  // moves "Handle", which the fan lacks
    ASSERT_TRUE(open) << err;
    auto* anim = fan.get<Animation>();
    anim->play(open);
    seconds(0.5f);
    EXPECT_NEAR(yaw(fan), 45, 1.5f) << "the tracks that do bind still play";
    int warnings = 0;
    // Half a second covers many frames, so a count of one shows that the missing object is not
    // reported again on each of them.
    for (auto& l : log().history())
        if (l.text.find("\"Handle\", which is not below") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// A clip that a behaviour plays by asset is made ready on the objects it names as the scene opens,
// hidden ones too, where every track finds its object: the first play adds it without matching
// tracks or binding the pose again, and it plays as a clip of the figure's own set would.
TEST_F(AVEngineTest, AClipABehaviourNamesIsReadyOnItsObjectsFromTheSceneOpening) {
    open("PrepRoom");
    auto* caller = obj("Lever").get<ClipCaller>();
    ASSERT_TRUE(caller && caller->motion);
    Object& gate = obj("Gate");
    auto* anim = gate.get<Animation>();
    ASSERT_TRUE(anim);
    // isPrepared takes the clip object itself, not a name.
    const AnimationClip* motion = caller->motion->clip.get();
    EXPECT_TRUE(anim->player().isPrepared(motion)) << "prepared while the gate is hidden";
    EXPECT_FALSE(anim->hasClip("DoorOpen")) << "prepared is not added: the clip set is as the data says";
    EXPECT_TRUE(anim->hasClip("Spin")) << "the gate's own clips are built as the scene opens";
    auto* crateAnim = obj("Crate").get<Animation>();
    EXPECT_FALSE(crateAnim->player().isPrepared(motion)) << "the crate has no Handle for the clip's track";

    gate.setActive(true);
    frames(2);
    // Read after the gate has been active for two frames, so that any binding caused by its
    // activation is already counted and only play could still change the version.
    const uint32_t bound = anim->player().targetsVersion();
    const size_t targets = anim->player().targets().size();
    ASSERT_TRUE(anim->play(caller->motion));
    EXPECT_EQ(anim->player().targetsVersion(), bound) << "nothing to bind again";
    EXPECT_EQ(anim->player().targets().size(), targets);
    // Playing moves the clip out of the prepared ones and into the clip set, where it is found
    // under its own name.
    EXPECT_FALSE(anim->player().isPrepared(motion));
    EXPECT_TRUE(anim->isPlaying("DoorOpen"));
    seconds(0.5f);
    EXPECT_NEAR(yaw(gate), 45, 1.5f);
    EXPECT_NEAR(obj("Gate/Handle").localPosition().y, 0.9f, 1e-4f);
    seconds(0.55f);
    EXPECT_NEAR(yaw(gate), 90, 1e-3f);
    EXPECT_FALSE(anim->isPlaying());
    // The same asset on an object it was not made ready for still plays, as before.
    ASSERT_TRUE(crateAnim->play(caller->motion));
    seconds(0.5f);
    EXPECT_NEAR(yaw(obj("Crate")), 45, 1.5f);
}
