/*
 * Runs the preference store against real files in a private temporary folder and judges it by what
 * it returns, logs and leaves on disk. A typical case fills a store, saves it, and opens another
 * store on the same path to read the result back. Fault cases swap functions in the table behind
 * Prefs::io(), which belongs to no single store, so the fixture restores it after each test.
 * Scopes matter: a store that has saved keeps the path to itself for writing while it lives, so a
 * later writer needs the earlier one destroyed first.
 */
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
        // The process id and the test name together keep test processes that run side by side, and
        // tests within one process, out of each other's folders.
        dir = fs::temp_directory_path() / ("nr-prefs-" + std::to_string(::getpid()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could otherwise supply an old
        // table.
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
    // Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
    // empty string.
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
    // A first run has no file yet, so load reports success here, while a damaged file makes it
    // return false.
    EXPECT_TRUE(p.load());
    EXPECT_EQ(p.size(), 0u);
}

TEST_F(PrefsTest, CorruptOrForeignFilesAreSetAsideAndNamed) {
    // The cases cover broken JSON, valid JSON of the wrong shape, and values that do not fit:
    // 99999999999 is above 2147483647, the top of a 32-bit int, and 1e300 is beyond the range of a
    // float. A version 2 file must carry a correct checksum, whereas version 1 loads without one.
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"truncated", R"({"format":"nightreel-prefs","int":{"Level":)"},
        {"not json", "\x01\x02garbage"},
        {"foreign", R"({"volume": 3})"},
        {"wrong kinds", R"({"format":"nightreel-prefs","int":{"Level":"four"}})"},
        {"too big integer", R"({"format":"nightreel-prefs","int":{"Level":99999999999}})"},
        {"array", "[1,2,3]"},
        {"format is a number", R"({"format":0})"},
        {"format is a list", R"({"format":["nightreel-prefs"]})"},
        {"format is null", R"({"format":null,"int":{}})"},
        {"version is text", R"({"format":"nightreel-prefs","version":"1"})"},
        {"float out of range", R"({"format":"nightreel-prefs","float":{"Time":1e300}})"},
        {"int is a list", R"({"format":"nightreel-prefs","int":[1]})"},
        {"unknown key", R"({"format":"nightreel-prefs","version":1,"slots":{}})"},
        {"checksum missing", R"({"format":"nightreel-prefs","version":2,"int":{"Level":4}})"},
        {"checksum wrong", R"({"check": "0123456789abcdef", "format":"nightreel-prefs","version":2})"},
    };
    for (auto& c : cases) {
        // An empty folder for each case means the set-aside file gets number 1 every time. The
        // braces around the write below close the stream, so the bytes are on file before load
        // reads them.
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
// The counter moves on at every call, so just one call fails: with gFailAt at 2, calls 0 and 1
// pass, the third fails and later ones pass again. A gFailAt of -1 never matches, because counting
// starts at 0.
static bool failNow() { return gStep++ == gFailAt; }

TEST_F(PrefsTest, ASaveInterruptedAtAnyStepKeepsTheOldTable) {
    {
        // This store has to be destroyed before the loop opens the path again, or the later stores
        // would be read-only and their saves would fail for the wrong reason.
        Prefs old(path);
        old.setInt("Level", 3);
        old.setInt("CON", 1);
        ASSERT_TRUE(old.save());
    }
    std::string before = slurp(path);

    auto& io = Prefs::io();
    // The replacements are stored as plain function pointers, so their lambdas cannot capture.
    // Static locals can be used without a capture, which is why both this copy and the failure
    // pointer are static.
    static Prefs::Io real = io;
    // A static initialiser runs once per process; this assignment refreshes the copy if the test
    // body runs again.
    real = io;
    auto eio = [] { errno = EIO; return -1; };
    static int (*failure)() = nullptr;
    // The unary plus turns the captureless lambda into a function pointer. Calling it sets errno
    // before returning -1, which is where the logged "Input/output error" text comes from.
    failure = +eio;
    io.open = [](char* p) { return failNow() ? failure() : real.open(p); };
    io.write = [](int fd, const void* d, unsigned long n) -> long {
        // A failing write first passes on half of the data, 50 bytes of 100 for instance, so the
        // save has to cope with a partly written file and not just with an untouched one.
        if (failNow()) {
            real.write(fd, d, n / 2);  // a torn write, then the failure
            return failure();
        }
        return real.write(fd, d, n);
    };
    io.fsync = [](int fd) { return failNow() ? failure() : real.fsync(fd); };
    // The descriptor is really closed before the failure is reported, so that the failing round
    // does not leak it.
    io.close = [](int fd) { int r = real.close(fd); return failNow() ? failure() : r; };
    // When this step fails the real rename is not called, so the old file must still be in place.
    io.rename = [](const char* a, const char* b) { return failNow() ? failure() : real.rename(a, b); };

    // Steps 0 to 4 match the five replaced functions. Each round builds its own store, which is
    // destroyed at the end of the round and so leaves the path free for the next writer.
    for (int step = 0; step < 5; ++step) {
        gFailAt = step;
        gStep = 0;
        log().clearHistory();
        Prefs p(path);
        ASSERT_TRUE(p.load());
        p.setInt("Level", 12);
        p.setFloat("Time", 99.0f);
        EXPECT_FALSE(p.save()) << "step " << step;
        EXPECT_EQ(slurp(path), before) << "step " << step;
        // The cause is in the log, and no temporary file is left behind.
        EXPECT_TRUE(log().contains("Input/output error")) << "step " << step;
        EXPECT_NE(p.lastError().find("Input/output error"), std::string::npos) << "step " << step;
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_TRUE(e.path() == path || e.path() == path + ".lock") << "step " << step << ": " << e.path();
    }
    // The replacements stay installed but now pass every call through, which shows that the
    // earlier failures left nothing behind that blocks a good save.
    gFailAt = -1;
    Prefs p(path);
    ASSERT_TRUE(p.load());
    p.setInt("Level", 12);
    EXPECT_TRUE(p.save());
    // The store p is still alive, which does not matter here because q only reads.
    Prefs q(path);
    q.load();
    EXPECT_EQ(q.getInt("Level"), 12);
}

TEST_F(PrefsTest, AFailedFolderFlushIsAFailedSaveWithItsCause) {
    Prefs::io().syncDir = [](const char*) { errno = EIO; return -1; };
    Prefs p(path);
    p.setInt("Level", 5);
    log().clearHistory();
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(p.dirty());  // tried again at the next save
    EXPECT_TRUE(log().contains("Input/output error"));
    // No value is set again before the second save, so it can succeed only with what the store
    // kept after the failed one.
    Prefs::resetIo();
    EXPECT_TRUE(p.save());
    EXPECT_FALSE(p.dirty());
}

// A store written before the checksum existed still loads, and is written anew with one.
TEST_F(PrefsTest, AVersionOneFileStillLoads) {
    { std::ofstream(path, std::ios::binary) << R"({"format": "nightreel-prefs", "version": 1, "int": {"Level": 4, "CON": 1}, "float": {"Time": 12.5}})"; }
    {
        Prefs p(path);
        ASSERT_TRUE(p.load());
        EXPECT_EQ(p.getInt("Level"), 4);
        EXPECT_FLOAT_EQ(p.getFloat("Time"), 12.5f);
        // CON already holds 1, so the table does not change, yet the save still writes the file
        // anew, as the checksum found below shows.
        p.setInt("CON", 1);
        ASSERT_TRUE(p.save());
    }
    EXPECT_NE(slurp(path).find("\"check\""), std::string::npos);
    Prefs q(path);
    ASSERT_TRUE(q.load());
    EXPECT_EQ(q.getInt("Level"), 4);
}

// Every single flipped bit of a saved table is seen and the file set aside, never read as a table.
TEST_F(PrefsTest, EveryFlippedBitIsDetected) {
    {
        Prefs p(path);
        p.setInt("Level", 7);
        p.setInt("CON", 1);
        p.setInt("ZapR3", 1);
        p.setFloat("BatteryCharge", 63.5f);
        p.setFloat("Time", 1234.25f);
        ASSERT_TRUE(p.save());
    }
    const std::string good = slurp(path);
    int flips = 0, accepted = 0;
    for (size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            // Many flips still give well-formed JSON: bit 1 turns '1' (0x31) into '3' (0x33), so
            // parsing alone would accept a wrong number. Bit 0 turns the version digit '2' (0x32)
            // into '3' (0x33), and that file too must be set aside as damaged although it names a
            // higher version.
            bad[i] = char(bad[i] ^ (1 << bit));
            { std::ofstream(path, std::ios::binary | std::ios::trunc) << bad; }
            Prefs p(path);
            ++flips;
            if (p.load()) ++accepted;
            EXPECT_FALSE(fs::exists(path)) << "byte " << i << " bit " << bit;
            EXPECT_EQ(slurp(path + ".corrupt-1"), bad) << "byte " << i << " bit " << bit;
            // Removing the set-aside file lets the next flip use number 1 again, the name the
            // check above reads.
            fs::remove(path + ".corrupt-1");
        }
    EXPECT_EQ(accepted, 0) << "of " << flips << " flips";
    // More than 800 flips means a file of at least 101 bytes, so the test cannot pass on an empty
    // or tiny one.
    EXPECT_GT(flips, 800);
}

// The file's own checksum, as any later format keeps it (the digits counted as zeros).
static std::string resealed(std::string text) {
    // The searched text is 10 characters long, so the sum is the position of the first of the 16
    // digits. The text must already contain the field.
    size_t at = text.find("\"check\": \"") + 10;
    text.replace(at, 16, 16, '0');
    uint64_t h = 0xcbf29ce484222325ull;
    // This is 64-bit FNV-1a; the product wraps modulo 2^64. Reading the text as unsigned char
    // keeps bytes above 127 from being sign-extended before the xor.
    for (unsigned char c : text) { h ^= c; h *= 0x100000001b3ull; }
    // Sixteen digits and the terminator. The format pads with leading zeros, so the text keeps its
    // length whatever the hash value.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
    return text.replace(at, 16, hex);
}

TEST_F(PrefsTest, ANewerFormatIsRefusedAndNeverRewritten) {
    {
        Prefs p(path);
        p.setInt("Level", 9);
        ASSERT_TRUE(p.save());
    }
    std::string text = slurp(path);
    size_t v = text.find("\"version\": 2");
    ASSERT_NE(v, std::string::npos);
    text.replace(v, 13, "\"version\": 3");
    const std::string newer = resealed(text);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << newer; }
    log().clearHistory();
    Prefs p(path);
    EXPECT_FALSE(p.load());
    EXPECT_TRUE(log().contains("newer"));
    p.setInt("Level", 2);
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(p.saveIfDirty());
    EXPECT_EQ(slurp(path), newer);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// A leftover link where a temporary file would go is never written through.
TEST_F(PrefsTest, ALinkBesideTheStoreIsNeverFollowed) {
    std::string victim = (dir / "victim.txt").string();
    { std::ofstream(victim) << "precious"; }
    // A save that opened one of these names for writing in the usual way would follow the link and
    // overwrite the victim file.
    for (const char* name : {".tmp", ".tmp-000000", ".lock"}) fs::create_symlink(victim, path + name);
    // The rounds save 3 and then 4, so the 4 read back at the end proves that the second save
    // reached the store as well.
    for (int round = 0; round < 2; ++round) {
        Prefs p(path);
        p.load();
        p.setInt("Level", 3 + round);
        EXPECT_TRUE(p.save()) << round;
    }
    EXPECT_EQ(slurp(victim), "precious");
    Prefs q(path);
    ASSERT_TRUE(q.load());
    EXPECT_EQ(q.getInt("Level"), 4);
}

// One store, one writer: a second running copy reads the table and saves nothing over it.
TEST_F(PrefsTest, ASecondInstanceReadsAndSavesNothing) {
    Prefs first(path);
    ASSERT_TRUE(first.load());
    first.setInt("Level", 6);
    ASSERT_TRUE(first.save());
    log().clearHistory();
    {
        Prefs second(path);
        ASSERT_TRUE(second.load());
        EXPECT_TRUE(second.readOnly());
        EXPECT_EQ(second.getInt("Level"), 6);
        EXPECT_TRUE(log().contains("another running Nightreel"));
        second.setInt("Level", 1);
        EXPECT_FALSE(second.save());
        // The first store must still be able to write while the second one is open. The final
        // Level of 6 shows that the second one's value 1 never reached the file.
        first.setInt("CON", 1);
        EXPECT_TRUE(first.save());
    }
    Prefs check(path);
    ASSERT_TRUE(check.load());
    EXPECT_EQ(check.getInt("Level"), 6);
    EXPECT_EQ(check.getInt("CON"), 1);
    EXPECT_FALSE(first.readOnly());
}

TEST_F(PrefsTest, ASetAsideFileNeverReplacesAnEarlierOne) {
    // Each stream is a temporary that closes at the end of its statement. With numbers 1 to 999
    // taken, the next free name is 1000, so the search must not stop at three digits.
    for (int n = 1; n <= 999; ++n) std::ofstream(path + ".corrupt-" + std::to_string(n)) << "old " << n;
    { std::ofstream(path) << "{broken"; }
    Prefs p(path);
    EXPECT_FALSE(p.load());
    EXPECT_EQ(slurp(path + ".corrupt-999"), "old 999");
    EXPECT_EQ(slurp(path + ".corrupt-1000"), "{broken");
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace nr::test

namespace nr::test {

// A store pointed at something that is not a regular file keeps its values in memory and never
// renames or replaces it (a device like /dev/null, a folder).
TEST_F(PrefsTest, APathThatIsNotARegularFileIsNeverTouched) {
    fs::create_directories(dir / "folder");
    std::string notAFile = (dir / "folder").string();
    // Unlike a damaged file, neither of these may be moved aside: load and save both return false,
    // while values set in memory can still be read.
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
