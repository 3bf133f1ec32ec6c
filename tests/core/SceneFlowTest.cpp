// Scene changes: when the new scene takes over, what the store holds reaches the disk, and the
// sequences that asked for a load see it finish or fail.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Prefs.h"
#include "engine/scene/Behaviour.h"
#include "tests/core/CoreFixture.h"

namespace nr {

class LoadProbe2 : public Behaviour {
    NR_TYPE(LoadProbe2)
public:
    // Static, so the trace can still be read after the scene that held the component has been
    // replaced.
    static inline std::vector<std::string> trace;
    std::string target;
    Sequence go() {
        trace.push_back("asked " + target);
        // The second entry is written only if this sequence is resumed, so the trace tells a load
        // that failed from one that dropped the asker.
        co_await loadSceneAsync(target);
        trace.push_back("went on after " + target);
    }
};
NR_REGISTER(LoadProbe2, "Behaviour", NR_FIELD(target), NR_OP(go))

namespace test {

namespace fs = std::filesystem;

class SceneFlowTest : public CoreTest {
protected:
    // Does not call the base SetUp: the engine is built here because it needs the scene folder and
    // its own preferences path.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nr-flow-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "A.json") << R"({"objects": [{"name": "P", "components": [{"type": "LoadProbe2", "target": "B"}]}]})";
        std::ofstream(dir / "scenes" / "B.json") << R"({"objects": [{"name": "Q"}]})";
        std::ofstream(dir / "scenes" / "Broken.json") << R"({"objects": [{"name": "Q", "components": [{"type": "Nope"}]}]})";
        log().setEcho(false);
        log().clearHistory();
        EngineConfig cfg;
        cfg.dataRoots = {dir.string(), std::string(NR_SOURCE_DIR) + "/data"};
        cfg.prefsPath = (dir / "prefs.json").string();
        engine = std::make_unique<Engine>(cfg);
        LoadProbe2::trace.clear();
    }
    void TearDown() override {
        // The folder is removed last, so the base class cleanup still finds the preferences path
        // in place.
        CoreTest::TearDown();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(SceneFlowTest, TheStoreReachesTheDiskAtEverySceneChange) {
    ASSERT_TRUE(engine->openScene("A"));
    engine->prefs().setInt("Level", 4);
    // Setting a value changes memory only; the scene change below is what writes the file.
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    engine->loadScene("B");
    frames(1);
    ASSERT_EQ(engine->scene()->name(), "B");
    Prefs onDisk((dir / "prefs.json").string());
    ASSERT_TRUE(onDisk.load());
    EXPECT_EQ(onDisk.getInt("Level"), 4);
}

TEST_F(SceneFlowTest, AnAsynchronousLoadReplacesTheSceneAndEndsItsAsker) {
    ASSERT_TRUE(engine->openScene("A"));
    sendMessage(engine->scene()->find("P"), "go");
    EXPECT_EQ(engine->scene()->name(), "A");  // not before the end of the frame
    frames(1);
    EXPECT_EQ(engine->scene()->name(), "B");
    // Two further frames give the asker time to go on if it had survived, so its missing second
    // entry means it was dropped.
    frames(2);
    // The asker belonged to the old scene and went with it.
    EXPECT_EQ(LoadProbe2::trace, std::vector<std::string>{"asked B"});
}

TEST_F(SceneFlowTest, AFailedLoadKeepsTheSceneAndLetsItsAskerGoOn) {
    // Three ways to fail: a file naming an unknown component type, a name with no file, and a name
    // that climbs out of the scene folder.
    for (const char* bad : {"Broken", "Missing", "../etc/passwd"}) {
        LoadProbe2::trace.clear();
        // Reopening A gives each round a new P, whose target is then replaced by the bad name.
        ASSERT_TRUE(engine->openScene("A"));
        auto* p = engine->scene()->find("P")->get<LoadProbe2>();
        p->target = bad;
        sendMessage(&p->object(), "go");
        frames(3);
        EXPECT_EQ(engine->scene()->name(), "A") << bad;
        EXPECT_EQ(LoadProbe2::trace, (std::vector<std::string>{std::string("asked ") + bad, std::string("went on after ") + bad}))
            << bad;
    }
    EXPECT_TRUE(log().contains("Broken.json"));
}

TEST_F(SceneFlowTest, TheLastLoadOfAFrameWins) {
    ASSERT_TRUE(engine->openScene("A"));
    engine->loadScene("B");
    engine->loadScene("A");
    frames(1);
    EXPECT_EQ(engine->scene()->name(), "A");
    // The opening counts as one change and the frame as the second, so the request for B was
    // dropped without being carried out. Asking for the scene that is already open still counts.
    EXPECT_EQ(engine->sceneChanges(), 2);
}

}  // namespace test
}  // namespace nr
