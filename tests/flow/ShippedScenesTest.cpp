// Every shipped scene opens and plays its first seconds without an error line, at every quality a
// player can choose. An error line in play is a level designer's fault the lint cannot always see
// (a field only one quality reads, a step that runs only after the film), and a player's log
// should hold none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/SaveKeys.h"
#include "tests/support/EngineTest.h"

namespace nr::test {
namespace {

std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(std::string(NR_SOURCE_DIR) + "/data/scenes")) {
        std::string stem = e.path().stem().string();
        if (e.path().extension() == ".json" && stem.rfind("Test", 0) != 0) names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedScenes : public EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedScenes, OpenWithoutAnErrorLineAtEveryQuality) {
    // 0 is "never chosen"; 1 Ultra .. 4 Low.
    for (int quality = 0; quality <= 4; ++quality) {
        log().clearHistory();
        engine->prefs().setInt(save::Quality, quality);
        ASSERT_TRUE(engine->openScene(GetParam())) << GetParam();
        seconds(4);
        for (auto& l : log().history())
            if (l.level == LogLevel::Error) ADD_FAILURE() << GetParam() << " at quality " << quality << ": " << l.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedScenes, ::testing::ValuesIn(shippedScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace nr::test
