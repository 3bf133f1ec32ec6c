// The scenario runner is the contract of every scripted test: failures name their line, the
// closing count is right, and no script (typo or garbage) crashes or hangs it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace nr::test {

class RunnerTest : public ::testing::Test {
protected:
    ScenarioResult run(const std::string& script) {
        log().setEcho(false);
        RunnerOptions opt;
        opt.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
        out.str("");
        ScenarioRunner r(opt, out);
        auto res = r.runText(script, "t.nrs");
        log().setEcho(true);
        return res;
    }
    std::ostringstream out;
};

TEST_F(RunnerTest, FailuresNameTheirLineAndTheCountsAddUp) {
    auto r = run("start Load7\n"
                 "expect scene Load7\n"
                 "# a comment line\n"
                 "expect scene Level7\n"
                 "expect pref Level 0\n"
                 "expect active NoSuchThing yes\n");
    EXPECT_EQ(r.passed, 2);
    EXPECT_EQ(r.failed, 2);
    EXPECT_NE(out.str().find("t.nrs:4: FAILED: expect scene Level7"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("the scene is \"Load7\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("t.nrs:6:"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, AStoreWrittenBeforeStartIsWhatTheGameReads) {
    auto r = run("prefs set-int LengSett 1\n"
                 "start\n"
                 "expect pref LengSett 1\n"
                 "until-scene MainMenu 6\n"
                 "expect no-pref CON\n");
    EXPECT_EQ(r.failed, 0) << out.str();
    EXPECT_EQ(r.passed, 3);
}

TEST_F(RunnerTest, UntilSceneStopsTheScriptWhenItTimesOut) {
    auto r = run("start Up\nuntil-scene MainMenu 1\nexpect scene MainMenu\n");
    EXPECT_EQ(r.failed, 1) << out.str();
    EXPECT_NE(out.str().find("t.nrs:2: stopped here"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, BadCommandsAreFailuresNotCrashes) {
    struct Case { const char* script; const char* says; } cases[] = {
        {"advance 1\n", "the game is not running"},
        {"start\nfrobnicate\n", "unknown command \"frobnicate\""},
        {"start\nexpect quality\n", "usage: expect quality N"},
        {"start\nframes 1e12\n", "more than 2000000 frames"},
        {"start\nadvance 1e12\n", "more than 2000000 frames"},
        {"start\nkey-down nosuchkey\n", "no key is named"},
        {"start\nexpect field Launcher NoType.x 1\n", "no type is named \"NoType\""},
        {"start\ncall Launcher nosuchop\n", "has an operation \"nosuchop\""},
        {"expect log \"unclosed\n", "a quoted text is not closed"},
    };
    for (auto& c : cases) {
        auto r = run(c.script);
        EXPECT_GE(r.failed, 1) << c.script;
        EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << "\n" << out.str();
    }
}

TEST_F(RunnerTest, GarbageScriptsEndQuickly) {
    Random rnd(5);
    const char* words[] = {"start", "advance", "frames", "tap", "call", "send", "expect", "prefs", "key-down",
                           "set-active", "move", "timescale", "display", "dump", "until-scene", "\"", "#",
                           "-1", "1e9", "@", "@Load1", "Start", "nan", "0", "yes"};
    for (int i = 0; i < 200; ++i) {
        std::string script;
        for (int line = 0; line < 8; ++line) {
            int n = rnd.range(1, 6);
            for (int k = 0; k < n; ++k) script += std::string(words[rnd.range(0, 25)]) + " ";
            script += "\n";
        }
        // Keep the run short: no command may ask for more than a few seconds of play.
        for (const char* slow : {"1e9", "until-scene"})
            for (size_t p = script.find(slow); p != std::string::npos; p = script.find(slow)) script.replace(p, std::string(slow).size(), "1");
        auto r = run(script);
        // Every failure is reported where a reader finds it: a FAILED line with its line number,
        // the first scene that could not open, or the parse error.
        const std::string text = out.str();
        auto count = [&](const std::string& what) {
            int n = 0;
            for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
            return n;
        };
        int reported = count(": FAILED: ") + count("could not open its first scene") + (r.parseError ? 1 : 0);
        EXPECT_EQ(r.failed, reported) << script << "\n" << text;
    }
}

}  // namespace nr::test
