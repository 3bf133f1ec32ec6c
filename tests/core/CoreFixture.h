#pragma once
// A headless engine with a scene built from JSON text, for core tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

class CoreTest : public ::testing::Test {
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
    Scene& open(const std::string& json) {
        auto r = loadSceneText(json, "test.json", "Test");
        for (auto& e : r.errors) ADD_FAILURE() << e.text();
        engine->openLoadedScene(std::move(r.scene));
        return *engine->scene();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    std::unique_ptr<Engine> engine;
};

}  // namespace nr::test
