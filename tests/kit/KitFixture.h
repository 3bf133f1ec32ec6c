#pragma once
// A headless engine with a scene written in the test, the shipped player prefab reachable.
#include "tests/support/EngineTest.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/kit/CharacterMotor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

inline constexpr float kKitDt = 1.0f / 60;

class KitTest : public EngineTest {
protected:
    // A floor 40 m wide with its top at y = 0, then `objects` (JSON object texts, comma-separated).
    Scene& open(const std::string& objects) {
        std::string text = R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";
        if (!objects.empty()) text += "," + objects;
        return openText(text + "]}");
    }
    void frames(int n) { EngineTest::frames(n, kKitDt); }
    Input& in() { return engine->input(); }
};

inline std::string player(const std::string& extra = "") {
    return R"({"prefab": "player", "position": [0, 0, 0])" + extra + "}";
}

}  // namespace nr::test
