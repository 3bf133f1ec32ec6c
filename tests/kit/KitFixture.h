#pragma once
// A headless engine with a scene written in the test, the shipped player prefab reachable.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/kit/CharacterMotor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

inline constexpr float kKitDt = 1.0f / 60;

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        log().setEcho(false);
        log().clearHistory();
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override {
        engine.reset();
        log().setEcho(true);
    }
    // A floor 40 m wide with its top at y = 0, then `objects` (JSON object texts, comma-separated).
    Scene& open(const std::string& objects) {
        std::string text = R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";
        if (!objects.empty()) text += "," + objects;
        text += "]}";
        auto r = loadSceneText(text, "test.json", "Test");
        for (auto& e : r.errors) ADD_FAILURE() << e.text();
        if (!r.scene) throw std::runtime_error("scene not loaded");
        engine->openLoadedScene(std::move(r.scene));
        return *engine->scene();
    }
    Object& obj(const char* path) {
        Object* o = engine->scene()->find(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kKitDt);
    }
    Input& in() { return engine->input(); }
    std::unique_ptr<Engine> engine;
};

inline std::string player(const std::string& extra = "") {
    return R"({"prefab": "player", "position": [0, 0, 0])" + extra + "}";
}

}  // namespace nr::test
