#pragma once
// A headless engine with a scene written in the test; the shipped data (clips, sounds, prefabs)
// is reachable.
#include "tests/support/EngineTest.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

class LevelTest : public EngineTest {
protected:
    // `objects`: JSON object texts, comma-separated.
    Scene& open(const std::string& objects) { return openText(R"({"objects": [)" + objects + "]}"); }
};

}  // namespace nr::test
