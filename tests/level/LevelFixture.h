#pragma once
// A headless engine with a scene written in the test; the shipped data (clips, sounds, prefabs)
// is reachable.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

class LevelTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;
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
    Scene& open(const std::string& objects) {
        auto r = loadSceneText(R"({"objects": [)" + objects + "]}", "test.json", "Test");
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
    template <class T> T& comp(const char* path) {
        T* t = obj(path).get<T>();
        if (!t) throw std::runtime_error(std::string("no component on ") + path);
        return *t;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kDt);
    }
    void seconds(float s) { frames(int(s / kDt + 0.5f)); }
    int logLines(const std::string& text) const {
        int n = 0;
        for (auto& l : log().history())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    std::unique_ptr<Engine> engine;
};

}  // namespace nr::test
