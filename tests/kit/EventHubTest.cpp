// The event hub: listeners answer whether the run may start or stop, in a recorded order, and
// survive being removed or destroyed while they are asked.
#include <gtest/gtest.h>

#include "engine/kit/DamageHandler.h"
#include "engine/kit/EventHub.h"
#include "engine/scene/Behaviour.h"
#include "tests/kit/KitFixture.h"

namespace nr {
// A listener whose answers a test can set and whose calls it can count. It is registered with the
// hub for as long as it is enabled, so hiding or destroying its object takes it off the list.
class KitListener : public Behaviour, public ActivityListener {
    NR_TYPE(KitListener)
public:
    bool allowStart = true, allowStop = true;
    // Makes the listener leave the hub in the middle of being asked, while the hub is still going
    // through its listeners.
    bool removeSelfWhenAsked = false;
    int asked = 0;
    // Borrowed from the test and shared by both listeners, so the entries show the order between
    // them. Null records nothing.
    std::vector<std::string>* trace = nullptr;
    // The lookup goes through the listener's own scene and may find no hub, in which case there is
    // nothing to register with.
    void onEnable() override { if (auto* h = EventHub::find(object().scene())) h->addListener(this); }
    void onDisable() override { if (auto* h = EventHub::find(object().scene())) h->removeListener(this); }
    // The question is counted and recorded before the listener may remove itself, and its answer
    // is still returned after that.
    bool canStart(const Activity& a) override {
        ++asked;
        if (trace) trace->push_back(object().name() + " may " + a.name() + " start");
        if (removeSelfWhenAsked) EventHub::find(object().scene())->removeListener(this);
        return allowStart;
    }
    // Neither counted nor traced, which is why the expected traces hold no entry for being asked
    // to stop.
    bool canStop(const Activity& a) override { return allowStop; }
    void activityStarted(const Activity& a) override { if (trace) trace->push_back(object().name() + " " + a.name() + " started"); }
    void activityStopped(const Activity& a) override { if (trace) trace->push_back(object().name() + " " + a.name() + " stopped"); }
};
// Only allowStart can be set from scene text; the tests set the other members in code.
NR_REGISTER(KitListener, "Behaviour", NR_FIELD(allowStart))
}  // namespace nr

namespace nr::test {
namespace {

using Trace = std::vector<std::string>;

class HubTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A is listed before B, and the tests rely on the hub asking them in that order.
        open(player() + R"(, {"name": "A", "components": [{"type": "KitListener"}]},
                           {"name": "B", "components": [{"type": "KitListener"}]})");
        frames(1);
        hub = obj("Player").get<EventHub>();
        run = hub->run();
        a = obj("A").get<KitListener>();
        b = obj("B").get<KitListener>();
        // Attached only after the first frame, so the trace begins with what the test itself does.
        a->trace = b->trace = &trace;
    }
    // Presses the keys without ever releasing them, so the wish to run lasts for the rest of the
    // test. With 0 it only puts the keys down and runs no frame.
    void holdRun(int n) {
        in().keyEvent('w', true);
        in().keyEvent(key::LeftShift, true);
        frames(n);
    }
    // These point into the open scene and own nothing; b must not be used once a test has
    // destroyed B.
    EventHub* hub = nullptr;
    RunActivity* run = nullptr;
    KitListener *a = nullptr, *b = nullptr;
    Trace trace;
};

TEST_F(HubTest, EveryListenerIsAskedInOrderAndHearsTheStartAndStop) {
    EXPECT_EQ(EventHub::find(), hub);
    EXPECT_EQ(hub->listenerCount(), 2);
    // Both listeners are asked before either hears of the start, so a refusal by the second cannot
    // leave the first believing that a run began.
    EXPECT_TRUE(run->tryStart());
    EXPECT_TRUE(run->tryStop());
    EXPECT_EQ(trace, (Trace{"A may Run start", "B may Run start", "A Run started", "B Run started", "A Run stopped",
                            "B Run stopped"}));
}

TEST_F(HubTest, OneNoKeepsTheRunFromStartingAndEveryFrameHeldIsAnotherAttempt) {
    // B is asked last, so A's yes is already given each time and both counts reach 20 in 20
    // frames.
    b->allowStart = false;
    holdRun(20);
    EXPECT_FALSE(run->active());
    EXPECT_EQ(a->asked, 20);
    EXPECT_EQ(b->asked, 20);
    EXPECT_NEAR(obj("Player").get<CharacterMotor>()->speed(), 5, 1e-3f);  // walking, not running
    b->allowStart = true;
    frames(1);
    EXPECT_TRUE(run->active());
    // Gives the motor time to climb from the walking speed of 5 to the running speed of 9.
    frames(30);
    EXPECT_NEAR(obj("Player").get<CharacterMotor>()->speed(), 9, 1e-3f);
    EXPECT_EQ(a->asked, 21);  // no attempts while it runs
}

TEST_F(HubTest, AStopRequestIsHonouredOnlyWhenAllowed) {
    holdRun(0);  // the player keeps wanting to run: only these requests stop it
    ASSERT_TRUE(run->tryStart());
    a->allowStop = false;
    EXPECT_FALSE(run->tryStop());
    EXPECT_TRUE(run->active());
    a->allowStop = true;
    // From here on the age of the run refuses the stop, since A allows it again. The 61 frames are
    // one second plus a frame to spare at 60 frames a second.
    run->minDuration = 1;
    EXPECT_FALSE(run->tryStop());  // not a second old
    frames(61);
    EXPECT_TRUE(run->tryStop());
    EXPECT_FALSE(run->active());
    // stop() asks nobody.
    a->allowStop = false;
    ASSERT_TRUE(run->tryStart());
    // The run has only just started and minDuration is still 1, so this also shows that stop()
    // passes over the minimum duration as well as the listeners.
    run->stop();
    EXPECT_FALSE(run->active());
}

TEST_F(HubTest, ListenersThatLeaveWhileAskedOrAreDestroyedStopBeingAsked) {
    a->removeSelfWhenAsked = true;
    // A leaves during this call but still answers yes, so the run starts and B alone stays
    // registered.
    EXPECT_TRUE(run->tryStart());
    run->stop();
    EXPECT_EQ(hub->listenerCount(), 1);
    engine->scene()->destroy(&obj("B"));
    // The count is read after a frame, when the destroyed object has been taken down and its
    // listener has unregistered.
    frames(1);
    EXPECT_EQ(hub->listenerCount(), 0);
    EXPECT_TRUE(run->tryStart());  // nobody left to refuse
    // Hiding a listener unregisters it.
    EXPECT_EQ(a->asked, 1);
}

TEST_F(HubTest, TheMinimumPauseKeepsARunFromRestartingAtOnce) {
    run->minPause = 0.5f;
    ASSERT_TRUE(run->tryStart());
    run->stop();
    EXPECT_FALSE(run->tryStart());
    // The pause counts from the stop: 31 frames are about 0.52 s, just over the half second asked
    // for.
    frames(31);
    EXPECT_TRUE(run->tryStart());
}

TEST_F(KitTest, ListenersMadeBeforeThePlayerOrWhileItIsHiddenStillFindItsHub) {
    // The listener comes first in scene order; the player waits hidden for the end of a film.
    open(R"({"name": "Early", "components": [{"type": "KitListener", "allowStart": false}]},)" +
         player(R"(, "active": false)"));
    frames(1);
    // The player is still hidden here, and its hub must already be found and must already hold the
    // listener that was enabled before it.
    EventHub* hub = obj("Player").get<EventHub>();
    EXPECT_EQ(EventHub::find(), hub);
    EXPECT_EQ(hub->listenerCount(), 1);
    obj("Player").setActive(true);
    frames(1);
    EXPECT_FALSE(hub->run()->tryStart());  // the early listener's no still counts
}

// Blows are dealt in order; health and dead are what must be left after the last one.
struct DamageCase { std::vector<float> blows; float health; bool dead; };

TEST_F(KitTest, DamageLowersHealthAndTheLastBlowShowsTheDeathExit) {
    // Health starts at 1, so a single 0.5 leaves 0.5 and a second one kills. In the fourth row
    // only the first blow counts; the negative, zero, NaN and infinite ones leave health as it
    // was.
    const DamageCase cases[] = {
        {{0.5f}, 0.5f, false},
        {{0.5f, 0.5f}, 0, true},
        {{0.25f, 2}, 0, true},             // no health below 0
        {{0.5f, -1, 0, NAN, INFINITY}, 0.5f, false},  // nothing that is not a real blow counts
        {{1, 0.5f}, 0, true},              // the dead take no more
    };
    for (const auto& c : cases) {
        // The override fills deathExit on the prefab's root, and the exit starts hidden, so
        // finding it active means that the death showed it.
        open(player(R"(, "overrides": {".": {"DamageHandler": {"deathExit": "/Exit"}}})") +
             R"(, {"name": "Exit", "active": false})");
        frames(1);
        for (float d : c.blows) sendMessage(&obj("Player"), "Damage", Value::of(d));
        auto* dh = obj("Player").get<DamageHandler>();
        EXPECT_FLOAT_EQ(dh->health(), c.health) << c.blows.size();
        EXPECT_EQ(dh->dead(), c.dead);
        EXPECT_EQ(obj("Exit").activeSelf(), c.dead);
        EXPECT_EQ(obj("Player").get<CharacterMotor>()->canControl, !c.dead);
    }
}

TEST_F(KitTest, DeathEndsARunAndFindsATaggedExitWhenTheFieldIsUnset) {
    open(player() + R"(, {"name": "Exit", "tag": "DeathExit", "active": false})");
    frames(1);
    auto* run = obj("Player").get<RunActivity>();
    // Started by hand with no keys held. No frame runs before the blow, so the controller cannot
    // be what ends the run.
    ASSERT_TRUE(run->tryStart());
    sendMessage(&obj("Player"), "Damage", Value::of(5.0f));
    EXPECT_FALSE(run->active());
    EXPECT_TRUE(obj("Exit").activeSelf());
}

TEST_F(KitTest, DeathWithoutAnExitSaysSoOnceAndStopsThePlayer) {
    open(player());
    frames(1);
    sendMessage(&obj("Player"), "Damage", Value::of(5.0f));
    // This blow reaches a player who is already dead and must not report the missing exit again.
    sendMessage(&obj("Player"), "Damage", Value::of(5.0f));
    int lines = 0;
    for (auto& l : log().history())
        if (l.text.find("deathExit") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(obj("Player").get<CharacterMotor>()->canControl);
}

}  // namespace
}  // namespace nr::test
