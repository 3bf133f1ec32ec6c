// Loaders face untrusted bytes: mutate sound inputs many times and require a clean answer (a
// result or a refusal with errors), never a crash, a hang or an unbounded allocation. The CI run is
// short; NR_FUZZ_ITERATIONS=1000000 makes it a soak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr::test {

static int iterations() {
    const char* e = std::getenv("NR_FUZZ_ITERATIONS");
    // Text that is not a number reads as 0 and is raised to 1, so the scene test makes at least
    // one round.
    return e ? std::max(1, std::atoi(e)) : 1500;
}

// Takes a copy and applies a few random edits to it, so the caller's seed text stays intact for
// the next round. The same Random state gives the same edits, which makes a failure repeatable.
static std::string mutate(std::string s, Random& r) {
    int edits = 1 + r.range(0, 4);
    for (int e = 0; e < edits; ++e) {
        int kind = r.range(0, 6);
        // An empty string, which truncation or erasing can leave, gets position 0 instead of a
        // draw from an empty range.
        size_t at = s.empty() ? 0 : size_t(r.range(0, int(s.size())));
        static const char* kTokens[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "1e308", "-1", "\"../x\"",
                                        "\"/etc\"", "\"prefab\": \"x\"", "\\u0000", "\xff"};
        switch (kind) {
            case 0: if (!s.empty()) s[at % s.size()] = char(r.range(0, 256)); break;
            case 1: s.erase(at, size_t(r.range(1, 16))); break;
            // kTokens holds 15 entries, so this relies on range leaving out its upper bound; keep
            // the number in step with the table.
            case 2: s.insert(at, kTokens[r.range(0, 15)]); break;
            case 3: s.resize(at); break;
            // Repeats a piece of the text somewhere else, which yields duplicate keys and
            // unbalanced nesting. substr cuts the piece off at the end of the string.
            case 4: if (!s.empty()) s.insert(at, s.substr(size_t(r.range(0, int(s.size()))), size_t(r.range(1, 64)))); break;
            default: s.insert(at, 1, char(r.range(32, 127))); break;
        }
        if (s.size() > 1 << 16) s.resize(1 << 16);
    }
    return s;
}

TEST(FuzzSmoke, SceneLoaderAnswersEveryInput) {
    log().setEcho(false);
    const std::string seed = R"({"scene": "Fuzz", "objects": [
        {"name": "A", "tag": "Player", "layer": "Enemy", "active": false, "position": [1, 2, 3],
         "rotation": [0, 90, 0], "scale": 2, "children": [{"name": "B"}],
         "components": [{"type": "UILabel", "text": "hi", "fontSize": 12, "color": "#ff0000"},
                        {"type": "UIButton", "onClick": [{"target": "A/B", "op": "click", "arg": 1}]},
                        {"type": "UISprite", "texture": "black", "fillAmount": 0.5}]}]})";
    Assets::get().setRoots({std::string(NR_SOURCE_DIR) + "/data"});
    // The unchanged seed has to load first. If it were refused, nearly every mutation would be
    // refused for the same reason and the loop would show little.
    auto first = loadSceneText(seed, "seed.json", "Fuzz");
    for (auto& e : first.errors) ADD_FAILURE() << e.text();
    ASSERT_NE(first.scene, nullptr);
    Random r(7);
    int loaded = 0;
    for (int i = 0; i < iterations(); ++i) {
        std::string in = mutate(seed, r);
        auto res = loadSceneText(in, "fuzz.json", "Fuzz");
        // Either a scene or at least one reason, never both.
        EXPECT_NE(res.scene == nullptr, res.errors.empty()) << in;
        if (res.scene) {
            ++loaded;
            // Accepted scenes are also started and shut down, so damage that passes the loader but
            // upsets a component shows up here.
            res.scene->activate();
            res.scene->shutdown();
        }
    }
    log().setEcho(true);
    // Goes into the test report only; the number of mutations that still load is not checked.
    RecordProperty("loaded", loaded);
}

TEST(FuzzSmoke, PreferenceFileNeverBreaksTheStore) {
    log().setEcho(false);
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("nr-fuzz-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "prefs.json").string();
    const std::string seed = R"({"format": "nightreel-prefs", "version": 1, "int": {"Level": 4, "CON": 1}, "float": {"Time": 12.5}})";
    Random r(11);
    for (int i = 0; i < iterations() / 3; ++i) {
        { std::ofstream(path, std::ios::binary) << mutate(seed, r); }
        // The stream above is a temporary, so the file is flushed and closed before the store
        // reads it.
        Prefs p(path);
        bool ok = p.load();
        // A refused file is set aside and the store is empty; an accepted one is usable.
        if (!ok) EXPECT_EQ(p.size(), 0u);
        p.setInt("Level", 2);
        EXPECT_TRUE(p.save());
        // A second store reads the file back from disk, so the value must have survived the save
        // and not just sit in p's memory.
        Prefs q(path);
        EXPECT_TRUE(q.load());
        EXPECT_EQ(q.getInt("Level"), 2);
        // Clears whatever else appeared beside the preference file, so that files set aside do not
        // pile up over the rounds.
        for (auto& e : fs::directory_iterator(dir))
            if (e.path() != path) fs::remove(e.path());
    }
    fs::remove_all(dir);
    log().setEcho(true);
}

}  // namespace nr::test
