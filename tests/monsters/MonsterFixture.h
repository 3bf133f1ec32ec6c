#pragma once
// A headless engine with a floor of navigation mesh and a stand-in player (tagged "Player", a
// kinematic box that trigger volumes notice), for the monsters' tests.
#include "tests/support/EngineTest.h"

#include <string>

namespace nr::test {

class MonsterTest : public EngineTest {
protected:
    // `objects`: JSON object texts, comma-separated, placed beside the floor and the player.
    Scene& open(const std::string& objects, const std::string& playerAt = "[0, 0, 30]") {
        return openText(R"({"objects": [
            {"name": "Nav", "components": [{"type": "NavMeshSettings", "useCache": false}]},
            {"name": "Floor", "position": [0, -0.1, 0], "components": [
                {"type": "BoxCollider", "size": [80, 0.2, 80]}, {"type": "NavMeshSource"}]},
            {"name": "Player", "tag": "Player", "position": )" + playerAt + R"(, "components": [
                {"type": "BoxCollider", "size": [0.6, 1.8, 0.6], "center": [0, 0.9, 0]},
                {"type": "Rigidbody", "isKinematic": true}, {"type": "DamageHandler", "maxHealth": 1000}]},
            )" + objects + "]}");
    }
    void place(const char* path, Vec3 p) { obj(path).setPosition(p); }
};

}  // namespace nr::test
