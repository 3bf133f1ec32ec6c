#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/SceneLoader.h"

namespace nr::test {

// The data-folder lint also runs the animation and sound checks, so a broken clip that no scene
// names yet is still found before play.
TEST(DataCheck, RunsTheRegisteredAssetChecks) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("nr-datacheck-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "clips");
    std::ofstream(dir / "scenes" / "A.json") << R"({"objects": []})";
    std::ofstream(dir / "clips" / "broken.json") << R"({"name": 3)";
    auto problems = checkDataFolder(dir.string());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].file.find("broken.json"), std::string::npos) << problems[0].text();
    fs::remove_all(dir);
}

}  // namespace nr::test
