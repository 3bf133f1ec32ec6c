// The running budget, alone and on the kit's run activity.
#include "engine/kit/EventHub.h"
#include "engine/render/RenderComponents.h"
#include "player/StaminaRun.h"
#include "tests/player/PlayerFixture.h"

namespace nr::test {

TEST(StaminaBudget, SpendsWhileRunningRefillsAtRestAndEmptiesToExactlyZero) {
    StaminaRun s;
    s.availableRunTime = s.RunningTime;
    // A full default budget lasts 10 s of 0.02 s steps: 500 steps, the last one exhausting it.
    int steps = 0;
    while (!s.spend(true, 0.02f)) ++steps;
    EXPECT_GE(steps, 499);  // float steps may leave a crumb over 0 at step 500
    EXPECT_LE(steps, 500);
    EXPECT_EQ(s.availableRunTime, 0.0f);

    struct Case { float budget; bool canStart; } cases[] = {{1.9f, false}, {1.99f, false}, {2.0f, true}, {10, true}, {0, false}};
    for (auto& c : cases) {
        s.availableRunTime = c.budget;
        EXPECT_EQ(s.CanStart_Run(), c.canStart) << c.budget;
    }

    s.availableRunTime = 0.01f;
    EXPECT_TRUE(s.spend(true, 0.02f));  // overshoot below 0 still ends at exactly 0
    EXPECT_EQ(s.availableRunTime, 0.0f);

    for (int i = 0; i < 10000; ++i) s.spend(false, 0.02f);  // a long rest never passes the cap
    EXPECT_EQ(s.availableRunTime, s.RunningTime);

    s.RestRate = 2;
    s.availableRunTime = 0;
    for (int i = 0; i < 50; ++i) s.spend(false, 0.02f);
    EXPECT_NEAR(s.availableRunTime, 2.0f, 1e-4f);  // one second at the doubled rate
}

using StaminaTest = PlayerTest;

static const char* kRunner = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "EventHub"}, {"type": "RunActivity"}]},
  {"name": "Camera", "components": [{"type": "BlurEffect", "enabled": false}]},
  {"name": "Breath", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "Stamina", "components": [{"type": "StaminaRun", "PlayerCamera": "Camera", "SaundEffect": "Breath",
      "Zvuk": "breath_exhausted" RESTRATE}]}]})";

static std::string runner(const std::string& restRate = "") {
    std::string s = kRunner;
    s.replace(s.find("RESTRATE"), 8, restRate);
    return s;
}

TEST_F(StaminaTest, ARunIsCutOffAfterTenSecondsWithBlurAndBreath) {
    open(runner());
    frames(1, 0.02f);
    auto* run = at("Player")->get<RunActivity>();
    auto* blur = at("Camera")->get<BlurEffect>();
    auto* breath = at("Breath")->get<AudioSource>();
    auto* stamina = at("Stamina")->get<StaminaRun>();
    ASSERT_TRUE(run && blur && breath && stamina);
    ASSERT_TRUE(run->tryStart());
    int steps = 0;
    while (run->active() && steps < 1000) {
        EXPECT_FALSE(blur->enabled());
        frames(1, 0.02f);
        ++steps;
    }
    EXPECT_GE(steps, 499);  // 10 s of 0.02 s steps, not earlier
    EXPECT_LE(steps, 501);
    EXPECT_EQ(stamina->availableRunTime, 0.0f);
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(breath->isPlaying());
    // The blur lasts RestRate (1 s).
    int blurred = 0;
    while (blur->enabled() && blurred < 200) {
        frames(1, 0.02f);
        ++blurred;
    }
    EXPECT_NEAR(blurred, 50, 1);
    // Too tired to start again until 2 s of budget are back.
    frames(45, 0.02f);  // 1.9 s of rest
    EXPECT_FALSE(run->tryStart());
    frames(6, 0.02f);
    EXPECT_TRUE(run->tryStart());
}

static int blurSteps(Engine& e, BlurEffect* blur) {
    int n = 0;
    while (blur->enabled() && n < 1000) {
        e.frame(0.02f);
        ++n;
    }
    return n;
}

TEST_F(StaminaTest, ADoubledRestRateDoublesTheBlur) {
    open(runner(R"(, "RestRate": 2)"));
    frames(1, 0.02f);
    auto* run = at("Player")->get<RunActivity>();
    auto* blur = at("Camera")->get<BlurEffect>();
    run->tryStart();
    while (run->active()) frames(1, 0.02f);
    ASSERT_TRUE(blur->enabled());
    // Recovery is doubled: 2 s of budget after 1 s of rest, while the blur is still on.
    frames(50, 0.02f);
    EXPECT_NEAR(at("Stamina")->get<StaminaRun>()->availableRunTime, 2.0f, 0.05f);
    EXPECT_NEAR(blurSteps(*engine, blur), 50, 1);  // 2 s of blur in all
}

TEST_F(StaminaTest, WithoutAPlayerNothingIsRegisteredOrChanged) {
    open(R"({"objects": [{"name": "Stamina", "components": [{"type": "StaminaRun"}]}]})");
    frames(60, 0.02f);
    EXPECT_EQ(at("Stamina")->get<StaminaRun>()->availableRunTime, 10.0f);
    EXPECT_EQ(at("Stamina")->get<StaminaRun>()->Player.get(), nullptr);
}

}  // namespace nr::test
