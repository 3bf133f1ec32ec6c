#pragma once
// A headless engine over the audio/animation fixture folder (then the shipped data, for sounds).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/Scene.h"

namespace nr::test {

class AVEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        log().setEcho(false);
        log().clearHistory();
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_TEST_DIR) + "/fixtures/audio", std::string(NR_SOURCE_DIR) + "/data"};
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override {
        engine.reset();
        log().setEcho(true);
    }
    Scene& open(const char* name) {
        EXPECT_TRUE(engine->openScene(name)) << name;
        return *engine->scene();
    }
    Object& obj(const char* path) {
        Object* o = engine->scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kDt);
    }
    void seconds(float s) { frames(int(std::lround(s / kDt))); }
    static constexpr float kDt = 1.0f / 60;
    std::unique_ptr<Engine> engine;
};

}  // namespace nr::test
