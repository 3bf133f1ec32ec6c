// The store against a real game process killed while it saves: at every system call of its
// saves (strace stops it there with SIGKILL), at random moments of a long run of saves, and with
// two copies of the game writing the same store. After each kill the store must load as the old
// table or a new one, whole: never torn, never set aside, never empty.
//
// The CI run is a bounded smoke; NR_CRASH_ROUNDS=2000 makes the random and two-writer parts a
// soak (docs/reliability.md).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace nr::test {

namespace fs = std::filesystem;

namespace {

int rounds(int smoke) {
    const char* e = std::getenv("NR_CRASH_ROUNDS");
    return e ? std::max(1, std::atoi(e)) : smoke;
}

bool haveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

pid_t spawn(const std::vector<std::string>& argv) {
    // LeakSanitizer cannot work under ptrace: a sanitized game that strace traces checks no leaks
    // (it would end in LeakSanitizer's fatal error instead of its own exit status).
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    asan += (asan.empty() ? "" : ":") + std::string("detect_leaks=0");
    const bool traced = !argv.empty() && argv[0] == "strace";
    pid_t pid = ::fork();
    if (pid == 0) {
        if (traced) ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> a;
        for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        ::execvp(a[0], a.data());
        ::_exit(127);
    }
    return pid;
}

int wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SaveCrash : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nr-savecrash-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "scenes");
        std::ofstream(dir / "data" / "scenes" / "Empty.json") << R"({"objects": []})";
        store = (dir / "prefs.json").string();
        log().setEcho(false);
    }
    void TearDown() override {
        fs::remove_all(dir);
        log().setEcho(true);
    }
    // The table every run starts from.
    void writeOld() {
        fs::remove(store);
        Prefs p(store);
        p.setInt("CON", 1);
        p.setInt("Level", 1);
        p.setFloat("Time", 10.5f);
        ASSERT_TRUE(p.save());
    }
    std::string script(const std::string& name, const std::vector<int>& levels) {
        std::string path = (dir / name).string();
        std::ofstream s(path);
        for (int l : levels) s << "prefs set-int Level " << l << "\n";
        s << "start Empty\nframes 1\n";
        return path;
    }
    std::vector<std::string> game(const std::string& scriptPath) {
        return {NR_GAME_BINARY, "--headless", "--quiet", "--script", scriptPath, "--scenes", (dir / "data").string(),
                "--prefs", store};
    }
    // Loads the store as the next launch would: it must be whole, and one of the tables written.
    // Returns its "Level".
    int checkStore(const std::string& when) {
        Prefs p(store);
        bool whole = p.load();
        EXPECT_TRUE(whole) << when << ": the store was not read back";
        EXPECT_EQ(p.getInt("CON"), 1) << when;
        EXPECT_EQ(p.getFloat("Time"), 10.5f) << when;
        EXPECT_EQ(p.size(), 3u) << when;
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << when;
        return p.getInt("Level");
    }
    fs::path dir;
    std::string store;
};

struct Call { std::string name; int occurrence; };

// Every system call of the game's main thread from its first touch of the store to its end.
std::vector<Call> callsOfTheSaves(const std::string& logPath, const std::string& store) {
    std::ifstream in(logPath);
    std::string line;
    std::regex re(R"(^(\d+) +([a-z0-9_]+)\()");
    std::map<std::string, int> seen;
    std::vector<Call> out;
    std::string mainPid;
    bool inside = false;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, re)) continue;
        if (mainPid.empty()) mainPid = m[1];
        if (m[1] != mainPid) continue;
        int n = ++seen[m[2]];
        if (line.find(store) != std::string::npos) inside = true;
        if (inside) out.push_back({m[2], n});
    }
    return out;
}

}  // namespace

TEST_F(SaveCrash, AKillAtEverySystemCallOfASaveLeavesTheOldOrTheNewTable) {
    if (!haveStrace()) GTEST_SKIP() << "strace is not installed (tools/setup-deps.sh installs it)";
    const std::string s = script("one.nrs", {2});
    writeOld();
    std::string logPath = (dir / "trace.log").string();
    std::vector<std::string> traced = {"strace", "-f", "-qq", "-o", logPath};
    for (auto& a : game(s)) traced.push_back(a);
    int st = wait(spawn(traced));
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    ASSERT_EQ(checkStore("after a clean run"), 2);
    const std::vector<Call> calls = callsOfTheSaves(logPath, store);
    ASSERT_GT(calls.size(), 20u) << "the trace shows no save";
    int old = 0, fresh = 0, missed = 0;
    for (const Call& c : calls) {
        writeOld();
        std::string klog = (dir / "kill.log").string();
        std::vector<std::string> argv = {"strace", "-f", "-qq", "-o", klog, "-e", "trace=" + c.name,
                                         "-e", "inject=" + c.name + ":signal=SIGKILL:when=" + std::to_string(c.occurrence)};
        for (auto& a : game(s)) argv.push_back(a);
        int ks = wait(spawn(argv));
        std::string at = c.name + " #" + std::to_string(c.occurrence);
        if (c.name == "exit_group") {
            EXPECT_EQ(checkStore(at), 2);
            continue;
        }
        // strace dies of the signal that killed the game. A few calls do not come back in every
        // run (glibc's temporary names draw random bits again now and then): such a run ends
        // cleanly and must have saved.
        if (!(WIFSIGNALED(ks) && WTERMSIG(ks) == SIGKILL)) {
            ++missed;
            EXPECT_TRUE(WIFEXITED(ks) && WEXITSTATUS(ks) == 0) << at;
            EXPECT_EQ(checkStore(at + " (not reached)"), 2);
            continue;
        }
        int level = checkStore("killed at " + at);
        EXPECT_TRUE(level == 1 || level == 2) << at << ": Level " << level;
        (level == 1 ? old : fresh)++;
        // The next owner of the store clears what the killed save left behind.
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << at << ": " << e.path();
    }
    // Both outcomes occur, or the kills never landed inside a save.
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);
    EXPECT_LE(missed * 10, int(calls.size())) << "most kills must land";
    RecordProperty("kills", int(calls.size()) - missed);
    RecordProperty("old", old);
    RecordProperty("new", fresh);
}

TEST_F(SaveCrash, AKillAtARandomMomentLeavesAWholeTable) {
    std::vector<int> levels;
    for (int k = 2; k <= 400; ++k) levels.push_back(k);
    const std::string s = script("many.nrs", levels);
    writeOld();
    auto t0 = std::chrono::steady_clock::now();
    int st = wait(spawn(game(s)));
    auto full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    ASSERT_EQ(checkStore("after a clean run"), 400);
    std::mt19937 rng(21);
    std::uniform_int_distribution<long> when(0, full);
    int killed = 0, n = rounds(25);
    for (int r = 0; r < n; ++r) {
        writeOld();
        pid_t pid = spawn(game(s));
        std::this_thread::sleep_for(std::chrono::microseconds(when(rng)));
        ::kill(pid, SIGKILL);
        int ks = wait(pid);
        if (WIFSIGNALED(ks)) ++killed;
        int level = checkStore("round " + std::to_string(r));
        EXPECT_TRUE(level >= 1 && level <= 400) << level;
    }
    RecordProperty("killed", killed);
    EXPECT_GT(killed, 0);
}

TEST_F(SaveCrash, TwoRunningCopiesNeverTearTheStore) {
    std::vector<int> a, b;
    for (int k = 0; k < 300; ++k) {
        a.push_back(100 + k);
        b.push_back(1000 + k);
    }
    const std::string sa = script("a.nrs", a), sb = script("b.nrs", b);
    std::mt19937 rng(7);
    std::uniform_int_distribution<long> when(0, 40000);
    int n = rounds(10), wroteA = 0, wroteB = 0;
    for (int r = 0; r < n; ++r) {
        writeOld();
        pid_t pa = spawn(game(sa)), pb = spawn(game(sb));
        std::this_thread::sleep_for(std::chrono::microseconds(when(rng)));
        if (r % 2) ::kill(pa, SIGKILL);
        std::this_thread::sleep_for(std::chrono::microseconds(when(rng)));
        ::kill(pb, SIGKILL);
        wait(pa);
        wait(pb);
        int level = checkStore("round " + std::to_string(r));
        EXPECT_TRUE(level == 1 || (level >= 100 && level < 400) || (level >= 1000 && level < 1300)) << level;
        wroteA += level >= 100 && level < 400;
        wroteB += level >= 1000;
    }
    RecordProperty("first", wroteA);
    RecordProperty("second", wroteB);
}

// A real game whose flushes fail: the store's final save is a failed save with its cause and the
// exit status says so; the navigation cache's write is a failed write with its cause.
TEST_F(SaveCrash, FailedFlushesInARealGameAreFailuresWithTheirCause) {
    if (!haveStrace()) GTEST_SKIP() << "strace is not installed (tools/setup-deps.sh installs it)";
    std::string logPath = (dir / "game.log").string();
    std::vector<std::string> argv = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
                                     "-e", "inject=fsync:error=EIO"};
    for (auto& a : game(std::string(NR_TEST_DIR) + "/app/final_save.nrs")) argv.push_back(a);
    argv.insert(argv.end(), {"--scenes", std::string(NR_SOURCE_DIR) + "/data", "--log", logPath});
    int st = wait(spawn(argv));
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 3) << "exit status " << st;
    std::string text = slurp(logPath);
    EXPECT_NE(text.find("flushing to disk failed: Input/output error"), std::string::npos) << text;

    // The folder's flush is the second of a cache write.
    fs::create_directories(dir / "cache");
    std::string navLog = (dir / "nav.log").string();
    int ns = wait(spawn({"env", "XDG_CACHE_HOME=" + (dir / "cache").string(), "strace", "-f", "-qq", "-o", "/dev/null",
                         "-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=2", NR_GAME_BINARY, "--headless",
                         "--script", std::string(NR_TEST_DIR) + "/fixtures/nav_walk/walk.nrs", "--scenes",
                         std::string(NR_TEST_DIR) + "/fixtures/nav_walk", "--log", navLog}));
    EXPECT_TRUE(WIFEXITED(ns)) << ns;
    std::string nav = slurp(navLog);
    EXPECT_NE(nav.find("cache: cannot write"), std::string::npos) << nav;
    EXPECT_NE(nav.find("flushing the folder failed: Input/output error"), std::string::npos) << nav;
}

}  // namespace nr::test
