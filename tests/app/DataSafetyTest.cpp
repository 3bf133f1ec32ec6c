// Files named by scene data stay inside the data folders once links are followed, and the data
// lint reports, before play, what the game would otherwise only warn about when it happens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

namespace fs = std::filesystem;

// Gives each test two throwaway folders: `root`, which serves as the data folder, and `outside`,
// where links lead that must be refused. The process id in their names keeps test runs at the same
// time apart.
class DataSafety : public ::testing::Test {
protected:
    // Clears both folders first, since an earlier run that ended early under the same process id
    // may have left files there. Echo is off because these tests provoke warnings on purpose.
    void SetUp() override {
        root = fs::temp_directory_path() / ("nr-datasafety-" + std::to_string(::getpid()));
        outside = fs::temp_directory_path() / ("nr-datasafety-outside-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::remove_all(outside);
        for (const char* d : {"scenes", "textures", "models", "sounds"}) fs::create_directories(root / d);
        fs::create_directories(outside);
        log().setEcho(false);
    }
    // Assets and the log are shared by the whole process. Without this, later tests would look for
    // their assets in a folder that has just been deleted.
    void TearDown() override {
        Assets::get().setRoots({std::string(NR_SOURCE_DIR) + "/data"});
        fs::remove_all(root);
        fs::remove_all(outside);
        log().setEcho(true);
    }
    void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    fs::path root, outside;
};

TEST_F(DataSafety, AssetsAndScenesBehindLinksMustStayInside) {
    write(root / "textures" / "real.png", "png");
    fs::create_symlink(root / "textures" / "real.png", root / "textures" / "alias.png");
    fs::create_symlink("/etc/passwd", root / "textures" / "passwd.png");
    fs::create_symlink("/etc/passwd", root / "sounds" / "passwd.wav");
    // The scene itself is well formed, so opening it can fail only because of where the link
    // leads.
    write(outside / "Away.json", R"({"objects": [{"name": "Far"}]})");
    fs::create_symlink(outside / "Away.json", root / "scenes" / "Away.json");
    // Here a folder on the way is the link and thing.gltf is an ordinary file, so checking only
    // the last part of the path would miss it.
    fs::create_symlink(outside, root / "models" / "elsewhere");
    write(outside / "thing.gltf", "{}");
    Assets::get().setRoots({root.string()});
    std::string err;
    EXPECT_NE(Assets::get().resolve("texture", "alias", err), "") << err;  // a link inside is fine
    for (auto [kind, name] : {std::pair{"texture", "passwd"}, {"sound", "passwd"}, {"mesh", "models/elsewhere/thing"}}) {
        // Cleared so that the message checked below comes from this lookup and not from the one
        // before.
        err.clear();
        EXPECT_EQ(Assets::get().resolve(kind, name, err), "") << kind << " " << name;
        EXPECT_NE(err.find("leads outside the data folder"), std::string::npos) << err;
    }
    EngineConfig cfg;
    cfg.dataRoots = {root.string()};
    cfg.headless = true;
    Engine engine(cfg);
    // Drops what starting the engine logged, so that the message found below comes from
    // openScene().
    log().clearHistory();
    EXPECT_FALSE(engine.openScene("Away"));
    EXPECT_TRUE(log().contains("leads outside the data folder"));
}

TEST_F(DataSafety, TheLintReportsWhatPlayWouldOnlyWarnAbout) {
    // No scene names this sound, so the lint has to find it by going through the folder itself.
    fs::create_symlink("/etc/passwd", root / "sounds" / "passwd.wav");
    // A glTF whose buffer holds fewer bytes than it declares.
    write(root / "models" / "short.bin", std::string(10, '\0'));
    write(root / "models" / "short.gltf",
          R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "short.bin", "byteLength": 100}], "meshes": []})");
    // Each object has one fault and a name to find it by. "NoSuchOperation" exists nowhere, while
    // "Picap" is reported as missing on that object, so the two give different messages.
    write(root / "scenes" / "Lint.json", R"({"objects": [
        {"name": "Unknown", "components": [{"type": "TapBinding", "onTapped": [{"op": "NoSuchOperation"}]}]},
        {"name": "Elsewhere", "components": [{"type": "TapBinding", "onTapped": [{"op": "Picap"}]}]},
        {"name": "Missing", "components": [{"type": "MeshRenderer", "mesh": "no_such_model"}]},
        {"name": "Climbing", "components": [{"type": "MeshRenderer", "mesh": "../../etc/model"}]},
        {"name": "Short", "components": [{"type": "MeshRenderer", "mesh": "short"}]}]})");
    Assets::get().setRoots({root.string()});
    auto problems = checkDataFolder(root.string());
    struct Want { const char* where; const char* what; } wants[] = {
        {"passwd.wav", "leads outside the data folder"},
        {"Unknown", "no behaviour has an operation \"NoSuchOperation\""},
        {"Elsewhere", "no component on \"Elsewhere\" has an operation \"Picap\""},
        {"Missing", "no mesh named \"no_such_model\""},
        {"Climbing", "must stay inside the data folder"},
        {"Short", "byteLength"},
    };
    for (auto& w : wants) {
        bool found = false;
        // Both texts must stand in the same problem, so the right message given for the wrong
        // object does not count.
        for (auto& p : problems) found = found || (p.text().find(w.where) != std::string::npos && p.text().find(w.what) != std::string::npos);
        EXPECT_TRUE(found) << w.where << ": " << w.what;
    }
    // "root:" is how the linked file usually begins, so finding it would mean that a report had
    // quoted the file's content.
    for (auto& p : problems) EXPECT_EQ(p.text().find("root:"), std::string::npos) << "never shows the linked file: " << p.text();
}

}  // namespace nr::test
