// The video camera: batteries, recording, the overlay and the stored state.
#include "engine/core/Prefs.h"
#include "player/BatteryHolder.h"
#include "player/CineCamera.h"
#include "player/CineCameraUI.h"
#include "engine/render/RenderComponents.h"
#include "tests/player/PlayerFixture.h"

namespace nr::test {

using CameraTest = PlayerTest;

// A battery holds 200 and recording uses one unit a second, so three last 3 * 200 = 600 s.
TEST_F(CameraTest, ThreeBatteriesRecordSixHundredSecondsAndTheCounterStepsDown) {
    open(cameraScene(3));
    frames(1);
    CineCamera* cam = CineCamera::Instance();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->BatteryCount(), 3);
    EXPECT_EQ(text("UI/Counter"), " 3");
    EXPECT_EQ(text("UI/Record/Caption"), "Start record");
    EXPECT_FALSE(shown("UI/Icon"));

    // The tap is only queued here; the next frame delivers it and starts the recording.
    engine->queueTap(at("UI/Record"));  // the finger on the record button
    frames(1, 0.1f);
    ASSERT_TRUE(cam->isActive);
    EXPECT_EQ(text("UI/Record/Caption"), "");
    EXPECT_TRUE(shown("UI/Icon") && shown("UI/Counter") && shown("UI/Timer"));
    EXPECT_TRUE(shown("Rig/A") && shown("Rig/B") && shown("Rig/C") && shown("Rig/On") && shown("Rig/Point"));
    EXPECT_FALSE(shown("Rig/Off"));

    // Starts with the present text and grows only when the text changes, so the list shows the
    // order of the steps and would reveal a skipped or repeated count.
    std::vector<std::string> counts{text("UI/Counter")};
    // 7000 steps of 0.1 s are 700 s, enough for the expected 600 and still an end to the loop if
    // the recording fails to stop.
    int guard = 0;
    while (cam->isActive && guard++ < 7000) {
        frames(1, 0.1f);
        if (text("UI/Counter") != counts.back()) counts.push_back(text("UI/Counter"));
    }
    EXPECT_EQ(counts, (std::vector<std::string>{" 3", " 2", " 1", " 0"}));
    // The tolerance covers a few steps of 0.1 s and the rounding error of adding up thousands of
    // them.
    EXPECT_NEAR(cam->time, 600.0f, 0.25f);
    // Stopped by itself: caption back, overlay hidden, the camera's objects put away.
    EXPECT_EQ(text("UI/Record/Caption"), "Start record");
    EXPECT_FALSE(shown("UI/Icon") || shown("UI/Counter") || shown("UI/Timer"));
    EXPECT_FALSE(shown("Rig/A") || shown("Rig/On") || shown("Rig/Point"));
    EXPECT_TRUE(shown("Rig/Off"));
    // Hiding the label does not clear it: it still holds the last time, 600 s as ten minutes.
    EXPECT_EQ(text("UI/Timer"), "00:10:00");
}

TEST_F(CameraTest, TheGaugeFollowsTheDischargeAndABatteryIsDroppedOnlyAtTheNextStep) {
    open(cameraScene(1));
    frames(1);
    CineCamera* cam = CineCamera::Instance();
    ASSERT_NE(cam, nullptr);
    // Despite its name the value is the charge that is left, from 100 when full down to 0.
    EXPECT_FLOAT_EQ(cam->batteryHolder.front()->DischargePrecent(), 100);
    EXPECT_FLOAT_EQ(Battery::Capacity(), 200);
    EXPECT_EQ(text("UI/Timer"), "as placed");  // not refreshed before the first recording step
    cam->ChangeRecordState();
    frames(500, 0.1f);  // 50 s, and the first step's own frame
    // A shared copy keeps this battery readable whatever the camera does with its own list.
    std::shared_ptr<Battery> b = cam->batteryHolder.front();
    // 50 s take 50 of the 200 units, and 150 / 200 is 75 percent.
    EXPECT_NEAR(b->DischargePrecent(), 75, 0.1f);
    // The gauge holds the same charge as a fraction from 0 to 1, so 75 percent is 0.75.
    EXPECT_NEAR(at("UI/Icon")->get<UISprite>()->fillAmount, 0.75f, 0.001f);
    while (b->Energy() > 0) frames(1, 0.1f);
    EXPECT_LE(b->DischargePrecent(), 0.001f);
    EXPECT_EQ(cam->BatteryCount(), 1);  // still held until the next step
    // This step finds the battery empty and drops it, and with no other to go on to, the recording
    // ends too.
    frames(1, 0.1f);
    EXPECT_EQ(cam->BatteryCount(), 0);
    EXPECT_FALSE(cam->isActive);
}

// ChangeRecordState is a toggle: the same call starts, stops, or, with no battery, leaves the
// camera idle.
TEST_F(CameraTest, PressingWhileRecordingStopsAndAPressWithNothingOnlySetsTheCaption) {
    open(cameraScene(1));
    frames(1);
    CineCamera* cam = CineCamera::Instance();
    cam->ChangeRecordState();
    frames(10);
    ASSERT_TRUE(cam->isActive);
    // Read before the stop, so the later comparison covers the stopping call as well as the idle
    // frames.
    float t = cam->time;
    cam->ChangeRecordState();
    EXPECT_FALSE(cam->isActive);
    EXPECT_EQ(text("UI/Record/Caption"), "Start record");
    EXPECT_FALSE(shown("UI/Icon"));
    frames(10);
    EXPECT_FLOAT_EQ(cam->time, t);  // the timer stands while idle

    open(cameraScene(0));
    frames(1);
    // The new scene has its own camera, so the pointer from the first one must be fetched again.
    cam = CineCamera::Instance();
    ASSERT_NE(cam, nullptr);
    // The caption is spoiled first; otherwise the check below would pass even if the press wrote
    // nothing.
    at("UI/Record/Caption")->get<UILabel>()->text = "something";
    cam->ChangeRecordState();
    EXPECT_FALSE(cam->isActive);
    EXPECT_EQ(text("UI/Record/Caption"), "Start record");
    EXPECT_FALSE(shown("UI/Icon"));
}

// The list works as a queue: the front battery is the one being drained and new ones join at the
// back.
TEST_F(CameraTest, APickupWhileRecordingQueuesBehindTheBatteryInUse) {
    open(cameraScene(1, R"(, {"name": "Pickup", "components": [{"type": "BatteryHolder"}]})"));
    frames(1);
    CineCamera* cam = CineCamera::Instance();
    cam->ChangeRecordState();
    frames(60);
    std::shared_ptr<Battery> inUse = cam->batteryHolder.front();
    sendMessage(at("Pickup"), "PickUp");
    sendMessage(at("Pickup"), "PickUp");  // a double tap before it goes gives one battery
    // The counter is already right before another frame has run, so the pickup itself refreshes
    // it. One battery plus one pickup makes 2, not 3.
    EXPECT_EQ(text("UI/Counter"), " 2");
    EXPECT_EQ(cam->batteryHolder.front(), inUse);
    EXPECT_FLOAT_EQ(cam->batteryHolder.back()->Energy(), 200);
    // The picked-up object leaves the scene by the end of this frame, not during the message,
    // which is why a second PickUp could still reach it.
    frames(1);
    EXPECT_EQ(engine->scene()->find("Pickup"), nullptr);
    EXPECT_EQ(cam->BatteryCount(), 2);
}

TEST_F(CameraTest, APickupWithoutACameraStaysWhereItLies) {
    open(R"({"objects": [{"name": "Pickup", "components": [{"type": "BatteryHolder"}]}]})");
    frames(1);
    sendMessage(at("Pickup"), "PickUp");
    // Two frames give a removal time to happen, had the pickup asked for one.
    frames(2);
    EXPECT_NE(engine->scene()->find("Pickup"), nullptr);
}

TEST_F(CameraTest, TheStoredBatteriesReplaceTheScenesOnLoad) {
    // The stored charge belongs to the front battery and the rest come back full, so a count of 3
    // with charge 50 gives 50, 200, 200. A count above 0 replaces whatever the starters gave.
    struct Case { bool hasCount; int count; bool hasCharge; float charge; int starters; std::vector<float> expect; } cases[] = {
        {true, 3, true, 50, 0, {50, 200, 200}},
        {true, 3, true, 50, 2, {50, 200, 200}},  // batteries handed over before the load are dropped
        {true, 0, true, 50, 1, {200}},            // a stored 0 keeps what the scene gave
        {false, 0, false, 0, 2, {200, 200}},
        {true, 2, false, 0, 0, {0, 200}},         // no stored charge: the head comes back empty
    };
    for (auto& c : cases) {
        // The store outlives a scene, so each case clears it, and fills it before open() because
        // the camera reads it while loading.
        engine->prefs().clear();
        if (c.hasCount) engine->prefs().setInt("BatteryCount", c.count);
        if (c.hasCharge) engine->prefs().setFloat("BatteryCharge", c.charge);
        // The starters come first in scene order, so they hand over before the camera loads.
        std::string starters;
        // Each entry ends in a comma so that it can stand in front of the objects already in the
        // list.
        for (int i = 0; i < c.starters; ++i)
            starters += R"({"name": "S)" + std::to_string(i) + R"(", "components": [{"type": "BatteryStart"}]}, )";
        std::string scene = cameraScene(0);
        // Goes in right after the first '[' of the scene text, which has to be the one that opens
        // the object list.
        scene.insert(scene.find('[') + 1, starters);
        open(scene);
        frames(1);
        CineCamera* cam = CineCamera::Instance();
        ASSERT_NE(cam, nullptr);
        std::vector<float> got;
        // Read from front to back, so the comparison checks the order as well as the charges.
        // Exact equality holds because nothing is recording and no charge is used.
        for (auto& b : cam->batteryHolder) got.push_back(b->Energy());
        EXPECT_EQ(got, c.expect) << "count " << c.count << " starters " << c.starters;
        EXPECT_EQ(text("UI/Counter"), " " + std::to_string(c.expect.size()));
    }
}

// Save stores the time, the count and the front battery's charge. With no battery there is no
// charge to write, and the earlier value, 42 here, stays in the store.
TEST_F(CameraTest, SaveWritesTimeAndCountAndKeepsTheOldChargeWithoutBatteries) {
    engine->prefs().setFloat("BatteryCharge", 42);
    engine->prefs().setFloat("Time", 7);
    open(cameraScene(0));
    frames(1);
    CineCamera* cam = CineCamera::Instance();
    EXPECT_FLOAT_EQ(cam->time, 7);
    cam->Save();
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("Time"), 7);
    // Tells a stored 0 apart from an entry that was never written.
    EXPECT_TRUE(engine->prefs().has("BatteryCount"));
    EXPECT_EQ(engine->prefs().getInt("BatteryCount"), 0);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("BatteryCharge"), 42);

    cam->AddBattery(std::make_shared<Battery>());
    // A value other than full shows that the charge is read from the battery at the time of
    // saving.
    cam->batteryHolder.front()->setEnergy(12.5f);
    cam->Save();
    EXPECT_EQ(engine->prefs().getInt("BatteryCount"), 1);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("BatteryCharge"), 12.5f);

    cam->ClearSave();
    for (const char* k : {"BatteryCount", "BatteryCharge", "Time"}) EXPECT_FALSE(engine->prefs().has(k)) << k;
}

TEST_F(CameraTest, SaveDataAndClearDataActOnTheScenesCameraAndGo) {
    engine->prefs().setInt("BatteryCount", 2);
    engine->prefs().setFloat("BatteryCharge", 10);
    // ClearData comes first in the scene, before the camera is even registered, and still wipes
    // the store before the camera loads.
    std::string scene = cameraScene(1);
    scene.insert(scene.find('[') + 1, R"({"name": "Wipe", "components": [{"type": "ClearData"}]}, )");
    open(scene);
    frames(1);
    CineCamera* cam = CineCamera::Instance();
    // The store said 2 and the scene gives 1, so a count of 1 proves the wipe came before the
    // load.
    EXPECT_EQ(cam->BatteryCount(), 1);
    EXPECT_FALSE(engine->prefs().has("BatteryCount"));
    EXPECT_EQ(engine->scene()->find("Wipe"), nullptr);

    open(cameraScene(2, R"(, {"name": "Keep", "active": false, "components": [{"type": "SaveData"}]})"));
    frames(1);
    // The object starts inactive so that the save waits until the camera has loaded; waking it
    // triggers the save, and the object then removes itself.
    at("Keep")->setActive(true);
    frames(2);
    EXPECT_EQ(engine->prefs().getInt("BatteryCount"), 2);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("BatteryCharge"), 200);
    EXPECT_EQ(engine->scene()->find("Keep"), nullptr);

    open(R"({"objects": [{"name": "Keep", "components": [{"type": "SaveData"}]}]})");
    // Clears what the previous part saved, so an empty store afterwards shows that SaveData wrote
    // nothing without a camera. It still removes itself.
    engine->prefs().clear();
    frames(2);
    EXPECT_EQ(engine->prefs().size(), 0u);
    EXPECT_EQ(engine->scene()->find("Keep"), nullptr);
}

// Within a scene a later camera does not take over the registration, but a newly opened scene does
// replace the old scene's camera.
TEST_F(CameraTest, TheFirstCameraOfEachSceneIsTheRegisteredOne) {
    open(cameraScene(0, R"(, {"name": "Second", "components": [{"type": "CineCamera"}]})"));
    frames(1);
    EXPECT_EQ(CineCamera::Instance(), at("Camera")->get<CineCamera>());
    open(R"({"objects": [{"name": "Next", "components": [{"type": "CineCamera"}]}]})");
    frames(1);
    EXPECT_EQ(CineCamera::Instance(), at("Next")->get<CineCamera>());
}

// The text is built from the seconds alone, so no scene is needed. Whole seconds are cut, not
// rounded: 3725.4 is 1 h, 2 min and 5 s. Days are dropped: 90061 - 86400 = 3661, shown as
// 01:01:01.
TEST(CameraTimer, ShowsTheClockOfTheDay) {
    struct Case { float seconds; const char* text; } cases[] = {
        {0, "00:00:00"},        {0.999f, "00:00:00"},   {1, "00:00:01"},
        {3725.4f, "01:02:05"},  {59.9996f, "00:01:00"}, // rounded to the millisecond first
        {86399, "23:59:59"},    {86400, "00:00:00"},    {90061, "01:01:01"},
    };
    for (auto& c : cases) EXPECT_EQ(CineCameraUI::timerTextOf(c.seconds), c.text) << c.seconds;
}

}  // namespace nr::test

namespace nr::test {

TEST_F(CameraTest, RecordingSwitchesTheViewAndDropsBloomOnlyOnTheTwoBestSettings) {
    // Settings 1 and 2 lose the bloom while recording; 3, 4 and a missing setting keep it.
    struct Case { bool has; int seting; bool bloomWhileRecording; } cases[] = {
        {true, 1, false}, {true, 2, false}, {true, 3, true}, {true, 4, true}, {false, 0, true},
    };
    for (auto& c : cases) {
        engine->prefs().clear();
        if (c.has) engine->prefs().setInt("seting", c.seting);
        // PlayerCamera names the object whose effects are switched. NightVision starts off and the
        // other two start on, so each change can be seen.
        open(cameraScene(1, R"(, {"name": "Eye", "components": [{"type": "NightVision", "enabled": false},
                                  {"type": "ColorGrading"}, {"type": "BloomEffect"}]})", R"(, "PlayerCamera": "Eye")"));
        frames(1);
        CineCamera* cam = CineCamera::Instance();
        Object* eye = at("Eye");
        // No frame runs between the two presses, so the effects must switch inside the call
        // itself.
        cam->ChangeRecordState();
        EXPECT_TRUE(eye->get<NightVision>()->enabled());
        EXPECT_FALSE(eye->get<ColorGrading>()->enabled());
        EXPECT_EQ(eye->get<BloomEffect>()->enabled(), c.bloomWhileRecording) << c.seting;
        cam->ChangeRecordState();
        EXPECT_FALSE(eye->get<NightVision>()->enabled());
        EXPECT_TRUE(eye->get<ColorGrading>()->enabled());
        // Bloom ends up on in every case, whether the recording had turned it off or left it
        // alone.
        EXPECT_TRUE(eye->get<BloomEffect>()->enabled()) << c.seting;
    }
}

TEST_F(CameraTest, AnEmptyLastBatteryEndsTheRecordingAtOnceAndLeavesTheViewAlone) {
    engine->prefs().setInt("BatteryCount", 1);  // stored without a charge: the battery is empty
    open(cameraScene(0, R"(, {"name": "Eye", "components": [{"type": "NightVision", "enabled": false}]})",
                     R"(, "PlayerCamera": "Eye")"));
    frames(1);
    CineCamera* cam = CineCamera::Instance();
    // The single battery has no charge, so this one call drops it, finds no other and ends the
    // recording. All the checks below run without another frame, so counter, caption and view must
    // already be settled when it returns.
    cam->ChangeRecordState();
    EXPECT_FALSE(cam->isActive);
    EXPECT_EQ(cam->BatteryCount(), 0);
    EXPECT_EQ(text("UI/Counter"), " 0");
    EXPECT_EQ(text("UI/Record/Caption"), "Start record");
    EXPECT_FALSE(at("Eye")->get<NightVision>()->enabled());
    EXPECT_FALSE(shown("Rig/On"));
    EXPECT_FALSE(shown("UI/Icon"));
}

}  // namespace nr::test
