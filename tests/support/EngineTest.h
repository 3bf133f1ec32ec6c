#pragma once
// The one headless-engine fixture of the unit tests: an Engine over the shipped data (and any
// fixture folders first), scenes opened from JSON text written in the test or by name, and
// frames at a fixed step. Area fixtures derive from it and add only what is their own.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    // Data folders searched before the shipped data/ (fixture folders).
    virtual std::vector<std::string> extraDataRoots() const { return {}; }

    void SetUp() override {
        log().setEcho(false);
        log().clearHistory();
        EngineConfig cfg;
        cfg.dataRoots = extraDataRoots();
        cfg.dataRoots.push_back(std::string(NR_SOURCE_DIR) + "/data");
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override {
        engine.reset();
        log().setEcho(true);
    }

    // Opens a scene from a whole scene document; a problem in it fails the test.
    Scene& openText(const std::string& json) {
        auto r = loadSceneText(json, "test.json", "Test");
        for (auto& e : r.errors) ADD_FAILURE() << e.text();
        if (!r.scene) throw std::runtime_error("scene not loaded");
        engine->openLoadedScene(std::move(r.scene));
        return *engine->scene();
    }
    // Opens a scene file of the data folders by its name.
    Scene& openNamed(const char* name) {
        EXPECT_TRUE(engine->openScene(name)) << name;
        return *engine->scene();
    }
    Object& obj(const char* path) {
        Object* o = engine->scene()->find(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    template <class T> T& comp(const char* path) {
        T* t = obj(path).get<T>();
        if (!t) throw std::runtime_error(std::string("no component of that type on ") + path);
        return *t;
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    void seconds(float s) { frames(int(std::lround(s / kDt))); }
    int logLines(const std::string& text) const {
        int n = 0;
        for (auto& l : log().history())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace nr::test
