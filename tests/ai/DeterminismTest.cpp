// A seeded fight is the same fight on every run: the same scene, the same seed and the same frame
// step give the same trace in fresh engines one after the other in one process.
#include <cstdio>
#include <string>

#include "ai/AdvancedAiDefender.h"
#include "engine/core/Random.h"
#include "tests/ai/AiFixture.h"

namespace nr::test {

namespace {
const char* kFights[] = {
    // enemies only: two wanderers and a guard around the player
    "enemies",
    // the mixed fight: two defenders and a companion following the player into three enemies
    "mixed",
};
}  // namespace

class DeterminismTest : public AiTest {
protected:
    std::string scene(const std::string& which) {
        std::string o = enemyAt("E1", {2, 0, 4}, R"("patrolMode": 1)") + "," + enemyAt("E2", {-3, 0, 6}, R"("patrolMode": 1)") +
                        "," + enemyAt("E3", {0, 0, 9}, R"("patrolMode": 0)", 180);
        if (which == "mixed")
            o += "," + aiAt("ai_defender", "AdvancedAiDefender", "D1", {1, 0, -3}) + "," +
                 aiAt("ai_defender", "AdvancedAiDefender", "D2", {-1, 0, -3}) + "," +
                 aiAt("ai_companion", "AdvancedAiCompanion", "C1", {0, 0, -4});
        return arena(o, false);
    }
    // Positions of every AI every quarter second for `secs` seconds.
    std::string trace(const std::string& which, float secs) {
        random().setSeed(7);
        openText(scene(which));
        frames(2);
        place("Player", {0, 0, -1});
        std::string out;
        char buf[96];
        for (int step = 0; step < int(secs * 4); ++step) {
            seconds(0.25f);
            for (const char* n : {"E1", "E2", "E3", "D1", "D2", "C1"}) {
                Object* o = engine->scene()->find(n);
                if (!o) continue;
                Vec3 p = o->position();
                std::snprintf(buf, sizeof buf, "%s %.4f %.4f %.4f|", n, p.x, p.y, p.z);
                out += buf;
            }
            std::snprintf(buf, sizeof buf, "hp %.2f\n", health());
            out += buf;
        }
        return out;
    }
    void fresh() {
        TearDown();
        SetUp();
    }
};

TEST_F(DeterminismTest, TheSameSeededFightGivesTheSameTraceInFreshEngines) {
    for (const char* which : kFights) {
        std::string first = trace(which, 6);
        for (int run = 1; run < 6; ++run) {
            fresh();
            std::string again = trace(which, 6);
            ASSERT_EQ(first, again) << which << " fight, run " << run;
        }
        fresh();
    }
}

}  // namespace nr::test
