#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace nr::test {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nr-prefs-" + std::to_string(::getpid()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
        log().setEcho(false);
    }
    void TearDown() override {
        Prefs::resetIo();
        fs::remove_all(dir);
        log().setEcho(true);
    }
    std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir;
    std::string path;
};

TEST_F(PrefsTest, RoundTripKeepsTypesAndExactKeys) {
    Prefs a(path);
    a.setInt("Level", 4);
    a.setInt("level", 9);  // keys are case-sensitive
    a.setFloat("BatteryCharge", 87.25f);
    a.setFloat("Time", 3661.5f);
    ASSERT_TRUE(a.save());
    Prefs b(path);
    ASSERT_TRUE(b.load());
    EXPECT_EQ(b.table(), a.table());
    EXPECT_EQ(b.getInt("Level"), 4);
    EXPECT_EQ(b.getInt("level"), 9);
    EXPECT_FLOAT_EQ(b.getFloat("BatteryCharge"), 87.25f);
}

TEST_F(PrefsTest, AbsentKeysReadZeroAndDeleteRemoves) {
    Prefs p(path);
    EXPECT_EQ(p.getInt("CON"), 0);
    EXPECT_EQ(p.getFloat("Time"), 0.0f);
    EXPECT_FALSE(p.has("CON"));
    p.setInt("CON", 1);
    EXPECT_TRUE(p.has("CON"));
    p.remove("CON");
    EXPECT_FALSE(p.has("CON"));
    EXPECT_EQ(p.getInt("CON"), 0);
    // A key stored as one type reads 0 as the other.
    p.setFloat("X", 2.5f);
    EXPECT_EQ(p.getInt("X"), 0);
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStore) {
    Prefs p(path);
    EXPECT_TRUE(p.load());
    EXPECT_EQ(p.size(), 0u);
}

TEST_F(PrefsTest, CorruptOrForeignFilesAreSetAsideAndNamed) {
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"truncated", R"({"format":"nightreel-prefs","int":{"Level":)"},
        {"not json", "\x01\x02garbage"},
        {"foreign", R"({"volume": 3})"},
        {"wrong kinds", R"({"format":"nightreel-prefs","int":{"Level":"four"}})"},
        {"too big integer", R"({"format":"nightreel-prefs","int":{"Level":99999999999}})"},
        {"array", "[1,2,3]"},
    };
    for (auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(path, std::ios::binary) << c.bytes; }
        log().clearHistory();
        Prefs p(path);
        EXPECT_FALSE(p.load()) << c.name;
        EXPECT_EQ(p.size(), 0u) << c.name;
        EXPECT_FALSE(fs::exists(path)) << c.name;
        EXPECT_TRUE(fs::exists(path + ".corrupt-1")) << c.name;
        EXPECT_EQ(slurp(path + ".corrupt-1"), c.bytes) << c.name;  // nothing of it is lost
        EXPECT_TRUE(log().contains(path)) << c.name;
        // The game goes on and saves a fresh table over the empty place.
        p.setInt("Level", 1);
        EXPECT_TRUE(p.save()) << c.name;
    }
}

// Fails the n-th file step of a save.
static int gFailAt = -1, gStep = 0;
static bool failNow() { return gStep++ == gFailAt; }

TEST_F(PrefsTest, ASaveInterruptedAtAnyStepKeepsTheOldTable) {
    Prefs old(path);
    old.setInt("Level", 3);
    old.setInt("CON", 1);
    ASSERT_TRUE(old.save());
    std::string before = slurp(path);

    auto& io = Prefs::io();
    static Prefs::Io real = io;
    real = io;
    io.open = [](const char* p) { return failNow() ? -1 : real.open(p); };
    io.write = [](int fd, const void* d, unsigned long n) -> long {
        if (failNow()) {
            real.write(fd, d, n / 2);  // a torn write, then the failure
            return -1;
        }
        return real.write(fd, d, n);
    };
    io.fsync = [](int fd) { return failNow() ? -1 : real.fsync(fd); };
    io.close = [](int fd) { int r = real.close(fd); return failNow() ? -1 : r; };
    io.rename = [](const char* a, const char* b) { return failNow() ? -1 : real.rename(a, b); };

    for (int step = 0; step < 5; ++step) {
        gFailAt = step;
        gStep = 0;
        Prefs p(path);
        ASSERT_TRUE(p.load());
        p.setInt("Level", 12);
        p.setFloat("Time", 99.0f);
        EXPECT_FALSE(p.save()) << "step " << step;
        EXPECT_EQ(slurp(path), before) << "step " << step;
        EXPECT_FALSE(fs::exists(path + ".tmp")) << "step " << step;
    }
    gFailAt = -1;
    Prefs p(path);
    ASSERT_TRUE(p.load());
    p.setInt("Level", 12);
    EXPECT_TRUE(p.save());
    Prefs q(path);
    q.load();
    EXPECT_EQ(q.getInt("Level"), 12);
}

}  // namespace nr::test

namespace nr::test {

// A store pointed at something that is not a regular file keeps its values in memory and never
// renames or replaces it (a device like /dev/null, a folder).
TEST_F(PrefsTest, APathThatIsNotARegularFileIsNeverTouched) {
    fs::create_directories(dir / "folder");
    std::string notAFile = (dir / "folder").string();
    for (const std::string& p : {notAFile, std::string("/dev/null")}) {
        log().clearHistory();
        Prefs s(p);
        EXPECT_FALSE(s.load()) << p;
        EXPECT_TRUE(log().contains("is not a regular file")) << p;
        s.setInt("Level", 3);
        EXPECT_EQ(s.getInt("Level"), 3);
        EXPECT_FALSE(s.save()) << p;
    }
    EXPECT_TRUE(fs::is_directory(notAFile));
    EXPECT_FALSE(fs::exists(notAFile + ".corrupt-1"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace nr::test
