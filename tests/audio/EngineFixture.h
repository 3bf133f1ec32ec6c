#pragma once
// A headless engine over the audio/animation fixture folder (then the shipped data, for sounds).
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

namespace nr::test {

class AVEngineTest : public EngineTest {
protected:
    std::vector<std::string> extraDataRoots() const override { return {std::string(NR_TEST_DIR) + "/fixtures/audio"}; }
    Scene& open(const char* name) { return openNamed(name); }
};

}  // namespace nr::test
