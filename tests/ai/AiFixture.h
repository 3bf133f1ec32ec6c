#pragma once
// The AI tests' fixture: the shipped data plus tests/fixtures/ai_enemy (its scenes), and short-hands
// for the enemy under test.
#include "ai/AdvancedAiEnemy.h"
#include "ai/PlayerHealth.h"
#include "tests/support/EngineTest.h"

namespace nr::test {

class AiTest : public EngineTest {
protected:
    std::vector<std::string> extraDataRoots() const override { return {std::string(NR_TEST_DIR) + "/fixtures/ai_enemy"}; }
    AdvancedAiEnemy& enemy(const char* path = "Guard") { return comp<AdvancedAiEnemy>(path); }
    void place(const char* path, Vec3 p) { obj(path).setPosition(p); }
    float health(const char* path = "Player") { return comp<PlayerHealth>(path).health; }
};

}  // namespace nr::test
