#pragma once
// The AI tests' fixture: the shipped data plus tests/fixtures/ai_enemy (its scenes), and short-hands
// for the enemy under test.
#include <cstdio>
#include <string>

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

// The scenes the AI tests build:
// A 40 x 40 floor, a wall at z 10 from x 0 to 10, the player far away, and the given objects.
inline std::string arena(const std::string& objects, bool wall = true) {
    std::string s = R"({"scene": "Test", "objects": [
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40]}, {"type": "NavMeshSource"}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "position": [-15, 0, -15],
       "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                      {"type": "PlayerHealth"}, {"type": "AudioSource", "clip": "footstep_1", "playOnAwake": false, "loop": true}]})";
    if (wall)
        s += R"(, {"name": "Wall", "layer": "Walls", "position": [5, 1.5, 10],
          "components": [{"type": "BoxCollider", "size": [10, 3, 0.4]}, {"type": "NavMeshSource", "walkable": false}]})";
    if (!objects.empty()) s += "," + objects;
    return s + "]}";
}
// An AI from a shipped prefab with overrides of its behaviour's fields (JSON object body).
inline std::string aiAt(const char* prefab, const char* type, const char* name, Vec3 p, const std::string& fields = "",
                        float yaw = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, R"({"prefab": "%s", "name": "%s", "position": [%g, %g, %g], "rotation": [0, %g, 0])",
                  prefab, name, p.x, p.y, p.z, yaw);
    std::string s = buf;
    if (!fields.empty()) s += R"(, "overrides": {".": {")" + std::string(type) + R"(": {)" + fields + "}}}";
    return s + "}";
}
inline std::string enemyAt(const char* name, Vec3 p, const std::string& fields = "", float yaw = 0) {
    return aiAt("ai_enemy", "AdvancedAiEnemy", name, p, fields, yaw);
}

}  // namespace nr::test
