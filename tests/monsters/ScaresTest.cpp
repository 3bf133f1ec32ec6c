// Each scripted scare's timeline, recorded frame by frame from a real headless engine: which clip
// starts on which object, what appears, goes or is destroyed, which sounds start, what the fader is
// told and which effects switch. Fixture clips have round lengths (T1 1 s, T2 0.5 s, R1 2 s, R2 3 s).
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "game/ScreenFade.h"
#include "monsters/ElisCloseDoor.h"
#include "tests/support/EngineTest.h"

namespace nr::test {

namespace {
// `t` is in seconds from the first recorded frame; `what` is compared as a whole string, so the
// spellings below must match those that record() builds.
struct Event {
    float t;
    std::string what;  // "Woron T1", "+Crov" shown, "-Crov" hidden, "xRUT" destroyed, "~Sound" a sound
                       // starts, "fader dark" / "fader clear", "Look on" / "Noise off"
};

std::string describe(const std::vector<Event>& es) {
    std::ostringstream o;
    for (auto& e : es) o << "  " << e.t << " " << e.what << "\n";
    return o.str();
}
}  // namespace

// A test hands its scene to record(), which turns it into a list of events, and then gives that
// list to expectTimeline(). Tests that need input during play open the scene themselves.
class Scares : public EngineTest {
protected:
    // Adds the directory of fixture data, so that the short clip names in the scenes resolve to
    // clips of known length.
    std::vector<std::string> extraDataRoots() const override {
        return {std::string(NR_TEST_DIR) + "/fixtures/monsters_scares"};
    }
    // Opens `objects` and records `seconds` of play.
    std::vector<Event> record(const std::string& objects, float seconds) {
        openText(R"({"objects": [)" + objects + "]}");
        std::vector<Event> out;
        // The last seen state is kept by object name, not by pointer, so the names within one
        // recorded scene must be unique or their events would mix.
        std::map<std::string, bool> active, enabledFx;
        std::map<std::string, int> shots;
        std::set<std::string> alive;
        // Read after the scene has opened, so the fader's direction at that moment is the baseline
        // and not an event.
        int fadeDir = engine->shared<ScreenFade>().fadeDir;
        // Compares the scene with what the previous scan stored, then stores the new state. With
        // `report` false it just fills the maps, which keeps the opening state out of the record.
        auto scan = [&](float t, bool report) {
            auto note = [&](std::string what) { if (report) out.push_back({t, std::move(what)}); };
            std::set<std::string> now;
            engine->scene()->forEachObject([&](Object& o) {
                // A destroyed object is left out of `now`, and that absence is what produces its
                // "x" event further down.
                if (o.isDestroyed()) return;
                const std::string& name = o.name();
                now.insert(name);
                auto a = active.find(name);
                // An object seen for the first time has no entry yet and makes no event. Inactive
                // objects are visited too, which is how a later "+Crow" can be noticed.
                if (a != active.end() && a->second != o.activeSelf()) note((o.activeSelf() ? "+" : "-") + name);
                active[name] = o.activeSelf();
                // A clip counts as started in the frame where its time is above zero but no more
                // than one step at its speed. At speed 1 and 1/60 s, a time of 1/60 is a start and
                // 2/60 is not; the small addend absorbs rounding.
                if (auto* anim = o.get<Animation>())
                    for (const AnimationState& s : anim->player().states())
                        if (s.enabled && s.time > 0 && s.time <= kDt * std::fabs(s.speed) + 1e-5f) note(name + " " + s.name);
                if (auto* src = o.get<AudioSource>()) {
                    // Sounds are noticed by a rise in the one-shot count, so several in one frame
                    // give one event, and a source playing its own clip gives none.
                    int c = src->oneShotCount();
                    if (c > shots[name]) note("~" + name);
                    shots[name] = c;
                }
                for (auto& c : o.components()) {
                    const std::string& tn = c->type().name;
                    if (tn != "Look" && tn != "NoiseAndScratches") continue;
                    // The key joins object and type, so two watched effects on one object would be
                    // tracked apart.
                    std::string key = name + "/" + tn;
                    auto e = enabledFx.find(key);
                    if (e != enabledFx.end() && e->second != c->enabled())
                        note((tn == "Look" ? "Look" : "Noise") + std::string(c->enabled() ? " on" : " off"));
                    enabledFx[key] = c->enabled();
                }
            });
            // Children that go with a destroyed parent are missing as well, so each of them gets
            // its own event and has to be listed in the expected timeline.
            for (auto& name : alive)
                if (!now.count(name)) note("x" + name);
            alive = now;
            if (engine->shared<ScreenFade>().fadeDir != fadeDir) note(engine->shared<ScreenFade>().fadeDir > 0 ? "fader dark" : "fader clear");
            fadeDir = engine->shared<ScreenFade>().fadeDir;
        };
        scan(0, false);  // the scene as it opens
        // Rounded, not cut, because a quotient such as 8 s / kDt can come out just below the whole
        // number and would lose a frame.
        const int n = int(std::lround(seconds / kDt));
        for (int f = 0; f < n; ++f) {
            frames(1);
            scan(float(f) * kDt, true);  // the first frame (the start-up) is 0
        }
        return out;
    }

    // Every expected event happened at its time (within a frame and a half), and nothing else did
    // before `until`.
    void expectTimeline(const std::vector<Event>& got, const std::vector<Event>& want, float until) {
        // Events in the last 0.03 s are dropped, as one due right at the end could fall on either
        // side of it. With `until` at 8, an event at 7.98 is ignored, so wanted events must lie
        // earlier than that.
        std::vector<Event> early;
        for (auto& e : got)
            if (e.t < until - 0.03f) early.push_back(e);
        // Equal counts rule out extra events, and each wanted one is then searched for by name and
        // time. The order of `want` is therefore free, and tests can list one object's events
        // after another's.
        bool same = early.size() == want.size();
        for (size_t i = 0; same && i < want.size(); ++i) {
            auto it = std::find_if(early.begin(), early.end(), [&](const Event& g) {
                return g.what == want[i].what && std::fabs(g.t - want[i].t) <= 1.5f * kDt;
            });
            same = it != early.end();
        }
        EXPECT_TRUE(same) << "wanted:\n" << describe(want) << "got:\n" << describe(early);
    }
};

// Scene pieces: an animated object, a sound carrier, a plain object.
static std::string animated(const char* name, const char* extra = "") {
    // playAutomatically is off so that the recorded clip starts come from the script under test
    // and not from the component itself.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Animation", "playAutomatically": false}]})" + extra;
}
static std::string speaker(const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "AudioSource", "playOnAwake": false}]})";
}

// [SECTION] ravens --------------------------------------------------------------------------------
TEST_F(Scares, Woron_1TheFirstRavenLoopsWithoutAPauseTheSecondPausesAfterEachPair) {
    auto got = record(animated("Raven1") + "," + animated("Raven2") + R"(,
        {"name": "Rig", "components": [{"type": "Woron_1", "Woron": "Raven1", "Woron2": "Raven2",
                                        "WorAnimIdle": "T1", "WorAnimIdle2": "T2"}]})", 8.0f);
    // Raven1 repeats every 1 + 0.5 = 1.5 s. Raven2 plays its pair in the opposite order, is done
    // at 1.5 and starts again at 3.68, a pause of 2.18 s, which puts the third round at 7.36.
    expectTimeline(got, {
        {0, "Raven1 T1"}, {1, "Raven1 T2"}, {1.5f, "Raven1 T1"}, {2.5f, "Raven1 T2"}, {3, "Raven1 T1"},
        {4, "Raven1 T2"}, {4.5f, "Raven1 T1"}, {5.5f, "Raven1 T2"}, {6, "Raven1 T1"}, {7, "Raven1 T2"}, {7.5f, "Raven1 T1"},
        {0, "Raven2 T2"}, {0.5f, "Raven2 T1"}, {3.68f, "Raven2 T2"}, {4.18f, "Raven2 T1"}, {7.36f, "Raven2 T2"},
        {7.86f, "Raven2 T1"}}, 8.0f);
}

TEST_F(Scares, WoronZadCawsAfterItsTwoClipsThenWaits) {
    auto got = record(animated("Raven") + "," + speaker("Caw") + R"(,
        {"name": "Rig", "components": [{"type": "WoronZad", "Woron": "Raven", "WorAnimIdle": "T1",
                                        "WorAnimIdle2": "T2", "Sound": "Caw", "SaundOpen": "raven_caw"}]})", 5.0f);
    // The caw comes at 0.5 + 1 = 1.5 s, when the second clip ends, and the next pair follows 2.18
    // s later. The second caw would be due at 5.18, after the recording.
    expectTimeline(got, {{0, "Raven T2"}, {0.5f, "Raven T1"}, {1.5f, "~Caw"}, {3.68f, "Raven T2"}, {4.18f, "Raven T1"}},
                   5.0f);
}

TEST_F(Scares, WoronOffFliesAwayAndRemovesTheRoutesAndItself) {
    auto got = record(R"({"name": "Route1", "components": [{"type": "Animation", "playAutomatically": false}],
                          "children": [)" + animated("Raven1") + R"(]},
                         {"name": "Route2", "components": [{"type": "Animation", "playAutomatically": false}],
                          "children": [)" + animated("Raven2") + R"(]},
        {"name": "Rig", "components": [{"type": "WoronOff", "Woron": "Route1/Raven1", "WoronRUT": "Route1",
            "Woron2": "Route2/Raven2", "WoronRUT2": "Route2", "WorAnimWzlet": "T1", "WorAnimFliy": "T2",
            "RUTAnim": "R1", "RUTAnim2": "R2"}]})", 4.0f);
    // Take-off lasts 1 s, then flight and route clips start together. Everything goes at 1 + 2 = 3
    // s, the length of R1, so Route2 is removed a second before its own 3 s clip would end.
    expectTimeline(got, {{0, "Raven1 T1"}, {0, "Raven2 T1"}, {1, "Raven1 T2"}, {1, "Raven2 T2"}, {1, "Route1 R1"},
                         {1, "Route2 R2"}, {3, "xRoute1"}, {3, "xRaven1"}, {3, "xRoute2"}, {3, "xRaven2"}, {3, "xRig"}},
                   4.0f);
}

TEST_F(Scares, WoronZadUPCawsAsItTakesOffAndOnlyTheRouteGoes) {
    auto got = record(R"({"name": "Route", "components": [{"type": "Animation", "playAutomatically": false}],
                          "children": [)" + animated("Raven") + "]}," + speaker("Caw") + R"(,
        {"name": "Rig", "components": [{"type": "WoronZadUP", "Woron": "Route/Raven", "WoronRUT": "Route",
            "WorAnimWzlet": "T1", "WorAnimFliy": "T2", "RUTAnim": "R1", "Sound": "Caw", "SaundOpen": "raven_caw"}]})",
                      4.0f);
    // The ravens are children of their routes, so "xRaven" follows from destroying Route. "xRig"
    // is missing on purpose: this script leaves its own object in place, which the lookup below
    // confirms.
    expectTimeline(got, {{0, "Raven T1"}, {1, "~Caw"}, {1, "Raven T2"}, {1, "Route R1"}, {3, "xRoute"}, {3, "xRaven"}},
                   4.0f);
    EXPECT_NE(engine->scene()->find("Rig"), nullptr);
}

// [SECTION] dogs, the jump scare, the delayed appearance, mannequins, the watching figure ---------
TEST_F(Scares, Doog1AnimTheSecondDogSetsOffOneSecondAfterTheFirst) {
    auto got = record(animated("Path1") + "," + animated("Path2") + "," + animated("Dog1") + "," + animated("Dog2") + R"(,
        {"name": "Rig", "components": [{"type": "Doog1Anim", "DOG1": "Dog1", "DOG2": "Dog2", "DOGWalk": "T1",
            "DOGSit": "T2", "DOGSit2": "R2", "DOGRUT1": "Path1", "DOGRUT2": "Path2", "DOGRUTA": "R1", "DOGRUTA2": "R2"}]})",
                      10.0f);
    // Each dog changes to its sitting clip when its path's clip ends: Dog1 at 5 + 2 = 7, Dog2 at 6
    // + 3 = 9. Dog2's events at 6 and 9 show the one-second lag and the longer path.
    expectTimeline(got, {{5, "Path1 R1"}, {5, "Dog1 T1"}, {7, "Dog1 T2"}, {6, "Path2 R2"}, {6, "Dog2 T1"}, {9, "Dog2 R2"}},
                   10.0f);
}

TEST_F(Scares, ScrimerAnimRunsTheMonsterAndItsTimersRemoveRouteAndSound) {
    // Sting starts inactive and both timers start disabled, so the removals can happen only if the
    // script switches them on. Sting plays its own clip and not a one-shot, hence no "~Sting" is
    // expected.
    auto got = record(R"({"name": "Sting", "active": false, "components": [{"type": "AudioSource", "clip": "scare_sting"},
                                                                       {"type": "SelfDestroyTimer", "enabled": false}]},
        {"name": "Route", "components": [{"type": "Animation", "playAutomatically": false},
                                         {"type": "SelfDestroyTimer", "enabled": false}], "children": [)" +
                          animated("Beast") + R"(]},
        {"name": "Rig", "components": [{"type": "ScrimerAnim", "AudioS": "Sting", "RUT": "Route", "Monstr": "Route/Beast",
                                        "RUTAnim": "R2", "MonstrAnim": "T1"}]})", 6.0f);
    // The timers count physics steps of 0.02 s and fire once past 5.1 s.
    expectTimeline(got, {{0, "+Sting"}, {0, "Route R2"}, {0, "Beast T1"}, {5.12f, "xSting"}, {5.12f, "xRoute"},
                         {5.12f, "xBeast"}}, 6.0f);
}

TEST_F(Scares, Crov_1ShowsItsObjectThreeSecondsLater) {
    auto got = record(R"({"name": "Crow", "active": false},
        {"name": "Rig", "components": [{"type": "Crov_1", "Crov": "Crow"}]})", 4.0f);
    // Crow is inactive when the scene opens, so its one event is the change to active at 3 s.
    expectTimeline(got, {{3, "+Crow"}}, 4.0f);
}

TEST_F(Scares, MMAnimAndMMAnimL7MoveTheirMannequinsAtOnce) {
    // Both scripts share one scene but are given different clips, so a start on the wrong
    // mannequin would show as a wrong name.
    auto got = record(animated("M0") + "," + animated("M1") + "," + animated("M2") + "," + animated("Solo") + R"(,
        {"name": "Rig7", "components": [{"type": "MMAnimL7", "Maniken": "M0", "Maniken1": "M1", "Maniken2": "M2",
                                         "ManikenAnim": "T1"}]},
        {"name": "Rig", "components": [{"type": "MMAnim", "Maniken": "Solo", "ManikenAnim": "R1"}]})", 1.0f);
    expectTimeline(got, {{0, "M0 T1"}, {0, "M1 T1"}, {0, "M2 T1"}, {0, "Solo R1"}}, 1.0f);
}

TEST_F(Scares, AlmaLookStartsWatchingThePlayerAfterTenSeconds) {
    auto got = record(R"({"name": "Player", "position": [3, 0, 4]},
        {"name": "Alma", "components": [{"type": "Look", "playerTarget": "Player", "enabled": false}]},
        {"name": "Rig", "components": [{"type": "AlmaLook", "Alma": "Alma"}]})", 11.0f);
    // The recording runs a second beyond the switch, which gives Look time to turn the figure
    // before its direction is read.
    expectTimeline(got, {{10, "Look on"}}, 11.0f);
    Vec3 f = obj("Alma").forward();
    // The player stands at (3, 0, 4), 5 m from the origin, so the unit direction towards him is
    // (3/5, 0, 4/5).
    EXPECT_NEAR(f.x, 0.6f, 1e-3f);
    EXPECT_NEAR(f.z, 0.8f, 1e-3f);
}

// [SECTION] Elis ----------------------------------------------------------------------------------
static const char* kElis = R"(
    {"name": "Cam", "components": [{"type": "Camera"}, {"type": "NoiseAndScratches", "enabled": false}]},
    {"name": "Elis", "active": false}, {"name": "Next", "active": false})";

TEST_F(Scares, AttackElisDarkensTwoSecondsInAndClearsOneAndAHalfLater) {
    auto got = record(std::string(kElis) + R"(,
        {"name": "Rig", "components": [{"type": "AttackElis", "PlayerCamera": "Cam", "ElisOBJ": "Elis"}]})", 5.0f);
    // Elis disappears a second after the darkening begins and half a second before the screen
    // clears, so her removal falls within the dark phase.
    expectTimeline(got, {{0, "Noise on"}, {0, "+Elis"}, {2, "fader dark"}, {3, "-Elis"}, {3.5f, "fader clear"},
                         {3.5f, "Noise off"}}, 5.0f);
    // The scene sets none of these values, so they must come from the script; they can still be
    // read after the effect has been switched off.
    EXPECT_FLOAT_EQ(comp<NoiseAndScratches>("Cam").grainIntensityMin, 0.5f);
    EXPECT_FLOAT_EQ(comp<NoiseAndScratches>("Cam").grainIntensityMax, 1.0f);
    EXPECT_FLOAT_EQ(engine->shared<ScreenFade>().fadeSpeed, 0.5f);
}

TEST_F(Scares, AttackElis7LeavesTheScreenDarkAndShowsTheNextLevel) {
    auto got = record(std::string(kElis) + R"(,
        {"name": "Rig", "components": [{"type": "AttackElis7", "PlayerCamera": "Cam", "ElisOBJ": "Elis", "NextLevel": "Next"}]})",
                      6.0f);
    expectTimeline(got, {{0, "Noise on"}, {0, "+Elis"}, {2, "fader dark"}, {3, "-Elis"}, {3.5f, "Noise off"}, {3.5f, "+Next"}},
                   6.0f);
    // The timeline shows no "fader clear", and this confirms the direction the next level will
    // find.
    EXPECT_EQ(engine->shared<ScreenFade>().fadeDir, 1);
}

// [SECTION] the door Elis slams -------------------------------------------------------------------
TEST_F(Scares, ElisCloseDoorIgnoresTapsWhileItMovesAndForTwentySecondsAfterTheSlam) {
    // Opened directly and not through record(), because the test has to tap in the middle of play.
    openText(R"({"objects": [
        {"name": "Door", "components": [{"type": "Animation", "playAutomatically": false},
                                        {"type": "AudioSource", "playOnAwake": false}]},
        {"name": "Handle", "components": [{"type": "BoxCollider"},
                                          {"type": "TapBinding", "onTapped": [{"target": "Rig", "op": "opendoor"}]}]},
        {"name": "Elis1"}, {"name": "Elis2", "active": false},
        {"name": "Rig", "components": [{"type": "ElisCloseDoor", "Door": "Door", "DoorO": "Handle", "DoorOpen": "T1",
            "DoorClose": "T2", "DoorCloseElis": "R1", "openSound": "door_creak", "closeSound": "door_slam",
            "closeSoundElis": "door_slam", "Elis1": "Elis1", "Elis2": "Elis2"}]}]})");
    // Lets the start-up frame pass before the first tap.
    frames(1);
    auto& door = comp<ElisCloseDoor>("Rig");
    // A tap is merely queued, so a frame must run before its effect can be checked. Each call thus
    // also moves time on by one frame.
    auto tap = [&] { engine->queueTap(&obj("Handle")); frames(1); };
    tap();  // opens (1 s)
    EXPECT_FALSE(comp<BoxCollider>("Handle").enabled());
    EXPECT_TRUE(door.dclosed) << "the flag changes at the end of the motion";
    // Half-way through the 1 s opening clip, while the handle's collider is still off.
    seconds(0.5f);
    tap();  // ignored: the tap target is off
    seconds(0.6f);
    EXPECT_FALSE(door.dclosed);
    EXPECT_TRUE(comp<BoxCollider>("Handle").enabled());
    // Had the second tap been kept and acted on later, the door's current clip would now be T2.
    EXPECT_EQ(comp<Animation>("Door").clip->clipName(), "T1") << "the ignored tap started no close";

    // The story event: Elis slams it (2 s), then the door is dead for 20 s.
    sendMessage(&obj("Rig"), "Elis");
    // Just past the 2 s of R1, since the figures and the flag are checked once the slam has ended.
    seconds(2.05f);
    EXPECT_FALSE(obj("Elis1").activeSelf());
    EXPECT_TRUE(obj("Elis2").activeSelf());
    EXPECT_TRUE(door.dclosed);
    // The dead time runs from the end of the slam: 0.05 s have passed, 19.9 more make 19.95, and
    // the tap's own frame still stays under 20. The further 0.1 s below crosses the limit.
    seconds(19.9f);
    tap();
    EXPECT_TRUE(door.dclosed);
    EXPECT_TRUE(obj("Elis2").activeSelf()) << "no tap opens it before 20 s have passed";
    seconds(0.1f);
    tap();
    // Elis is hidden in the frame of the tap, while the flag changes when the 1 s opening clip is
    // over, hence the wait before the last check.
    EXPECT_FALSE(obj("Elis2").activeSelf()) << "opening it hides Elis";
    seconds(1.05f);
    EXPECT_FALSE(door.dclosed);
}

}  // namespace nr::test
