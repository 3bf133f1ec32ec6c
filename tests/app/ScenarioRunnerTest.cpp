// The scenario runner is the contract of every scripted test: failures name their line, the
// closing count is right, and no script (typo or garbage) crashes or hangs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace nr::test {

// Fixture that plays a script through a new ScenarioRunner and leaves everything it printed in
// out, so a test can check the returned counts and the text together. Both helpers switch the log
// echo off for the run and on again afterwards.
class RunnerTest : public ::testing::Test {
protected:
    // The script is passed as text under the name t.nrs, which is why the expected messages below
    // begin with t.nrs and a line number.
    ScenarioResult run(const std::string& script) {
        log().setEcho(false);
        RunnerOptions opt;
        opt.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
        // Empties the text of the previous run. Without this, a test that loops over cases could
        // find its message in what an earlier script printed.
        out.str("");
        ScenarioRunner r(opt, out);
        auto res = r.runText(script, "t.nrs");
        log().setEcho(true);
        return res;
    }
    // Like run, but the runner reads the script from disk under its real path. The include tests
    // need this, because an included name is looked up from the folder of the script that names
    // it.
    ScenarioResult runFile(const std::string& path) {
        log().setEcho(false);
        RunnerOptions opt;
        opt.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
        out.str("");
        ScenarioRunner r(opt, out);
        auto res = r.runFile(path);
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
    // The three passes are the two expects and the until-scene, which counts as a pass when its
    // scene opens in time. The prefs and start lines add nothing.
    EXPECT_EQ(r.passed, 3);
}

TEST_F(RunnerTest, UntilSceneStopsTheScriptWhenItTimesOut) {
    auto r = run("start Up\nuntil-scene MainMenu 1\nexpect scene MainMenu\n");
    EXPECT_EQ(r.failed, 1) << out.str();
    EXPECT_NE(out.str().find("t.nrs:2: stopped here"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, BadCommandsAreFailuresNotCrashes) {
    // Each script is paired with a fragment of the message it must print. The numbers sit beyond
    // different limits: 3000000000 is over the int maximum of 2147483647, 1e19 is over what a
    // signed 64-bit integer holds, 1e39 is over the largest float (about 3.4e38), and 1e400 does
    // not even fit a double, so it is refused as a number rather than as out of range.
    struct Case { const char* script; const char* says; } cases[] = {
        {"advance 1\n", "the game is not running"},
        {"start\nfrobnicate\n", "unknown command \"frobnicate\""},
        {"start\nexpect quality\n", "usage: expect quality N"},
        {"start\nframes 1e12\n", "more than 2000000 frames"},
        {"start\nadvance 1e12\n", "more than 2000000 frames"},
        {"start\nkey-down nosuchkey\n", "no key is named"},
        {"start\nexpect field Launcher NoType.x 1\n", "no type is named \"NoType\""},
        {"start\ncall Launcher nosuchop\n", "has an operation \"nosuchop\""},
        {"start\ntouch Launcher\n", "is not in the picture"},  // no camera shows it
        {"expect log \"unclosed\n", "a quoted text is not closed"},
        // A line that cannot be read is a failure, never nothing.
        {"start\nexpect active Launcher maybe\n", "\"maybe\" is not yes or no"},
        {"start\nexpect fader notanumber\n", "\"notanumber\" is not a number"},
        {"start\nexpect fader 1 wide\n", "\"wide\" is not a number"},
        {"start\nexpect quality high\n", "\"high\" is not a whole number"},
        {"start\nexpect quality 9\n", "9 is outside 0 .. 5"},
        {"start\nexpect resolution wide tall\n", "\"wide\" is not a whole number"},
        {"start\nexpect scene Start extra\n", "usage: expect scene NAME"},
        {"start\nexpect sceen Start\n", "unknown expect command \"sceen\""},
        {"start\nexpect\n", "usage: expect scene NAME"},
        {"start\nexpect shared fader.nothing 1\n", "fader has no field \"nothing\""},
        // Integers are range-checked, never cast.
        {"prefs set-int Level 3000000000\n", "3000000000 is outside"},
        {"prefs set-int Level 2.5\n", "\"2.5\" is not a whole number"},
        {"prefs set-float Level 1e300\n", "is outside"},
        {"start\nframes 2.5\n", "\"2.5\" is not a whole number"},
        {"start\ndisplay 0 720\n", "0 is outside 1 .. 16384"},
        {"start\ndisplay 1e10 720\n", "is outside 1 .. 16384"},
        {"start\nkey-down 99999\n", "99999 is outside 0 .. 511"},
        {"start\ntimescale -1\n", "-1 is outside 0 .. 100"},
        {"start\nset-active Launcher maybe\n", "\"maybe\" is not yes or no"},
        // Numbers far beyond any range fail as any bad word does, before a conversion could overflow.
        {"start\nframes 1e30\n", "more than 2000000 frames"},
        {"start\nframes -1e30\n", "is outside 0 .. 2000000"},
        {"start\nadvance 1e300\n", "more than 2000000 frames"},
        {"start\nadvance -1e300\n", "is outside 0"},
        {"prefs set-int Level 1e20\n", "1e20 is outside"},
        {"prefs set-int Level -1e300\n", "-1e300 is outside"},
        {"prefs set-int Level 1e400\n", "\"1e400\" is not a whole number"},
        {"prefs set-float Level -1e39\n", "-1e39 is outside"},
        {"start\nmove Launcher 1e39 0 0\n", "1e39 is outside"},
        {"start\nmove Launcher 0 0 -1e300\n", "-1e300 is outside"},
        {"start\nmove Launcher nan 0 0\n", "\"nan\" is not a number"},
        {"start\ndisplay 1280 1e300\n", "1e300 is outside 1 .. 16384"},
        {"start\nkey-down 1e30\n", "1e30 is outside 0 .. 511"},
        {"start\nexpect quality 1e19\n", "1e19 is outside 0 .. 5"},
        {"start\nexpect resolution 1e300 720\n", "1e300 is outside 1 .. 16384"},
        {"start\ntimescale 1e39\n", "1e39 is outside 0 .. 100"},
        {"start\nuntil-scene Start -1e300\n", "is outside 0"},
        {"include\n", "usage: include FILE [until SCENE]"},
        {"include a.nrs after Level1\n", "\"after\" is not until"},
        {"include a.nrs until\n", "\"until\" needs a scene after it"},
        {"include /nonexistent/a.nrs\n", "cannot read \"/nonexistent/a.nrs\""},
    };
    for (auto& c : cases) {
        auto r = run(c.script);
        // At least one failure, not exactly one: the table fixes what is said, and leaves open
        // whether a script fails more than once.
        EXPECT_GE(r.failed, 1) << c.script;
        EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << "\n" << out.str();
    }
}

// Another script's commands run in this game with this store: its set-up states what it assumes
// (a whole number is checked, the tape's numbers are written), its failures name its own lines,
// until SCENE ends it there, and an include that cannot be read, loops or never opens its scene fails.
TEST_F(RunnerTest, AnIncludedScriptCarriesTheStoreOnAndNamesItsOwnLines) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("nr-include-" + std::to_string(::getpid()));
    fs::create_directories(dir / "acts");
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // any runner reads it.
    auto write = [&](const fs::path& name, const char* text) { std::ofstream(dir / name) << text; };
    write("acts/part.nrs",
          "prefs clear\nprefs set-int CON 1\nprefs set-float Time 12\n"  // its set-up: what it assumes
          "start Load7\nexpect pref Time 12\nexpect scene Level7\n"      // line 6 fails
          "until-scene Level7 2\nexpect scene Load7\n");                 // line 8 is past the until
    write("main.nrs", "prefs set-int CON 1\nprefs set-float Time 3\ninclude acts/part.nrs until Level7\n"
                      "expect scene Level7\nexpect pref CON 1\n");
    // CON is 2 here while the included script sets 1. The difference must be reported, not
    // silently overwritten.
    write("other.nrs", "prefs set-int CON 2\nprefs set-float Time 3\ninclude acts/part.nrs until Level7\n");
    // Time is left out, so the included script writes a number that this story never saved.
    write("unsaved.nrs", "prefs set-int CON 1\ninclude acts/part.nrs until Level7\n");
    write("self.nrs", "include self.nrs\n");
    // Together with loop2.nrs this makes a loop of two files in different folders. It is only
    // noticed if the whole chain of open includes is compared, and if the ../ path is recognised
    // as the same file.
    write("acts/loop.nrs", "include ../loop2.nrs\n");
    write("loop2.nrs", "include acts/loop.nrs\n");
    // The included script gets as far as Level7 and ends, so the awaited Level9 never opens.
    write("never.nrs", "prefs set-int CON 1\nprefs set-float Time 3\ninclude acts/part.nrs until Level9\nexpect scene Level7\n");
    // The quote left open in bad.nrs makes the include fail, and the script must stop before it
    // reaches start.
    write("broken.nrs", "include bad.nrs\nstart\n");
    write("bad.nrs", "expect log \"unclosed\n");

    auto r = runFile((dir / "main.nrs").string());
    EXPECT_EQ(r.failed, 1) << out.str();
    EXPECT_EQ(r.passed, 6) << out.str();  // CON as assumed, Time 12 written, the until, the include, main 4 and 5
    EXPECT_NE(out.str().find("acts/part.nrs:6: FAILED: expect scene Level7"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("acts/part.nrs:3: Time 12 replaces what the story so far left (3)"), std::string::npos)
        << out.str();

    // The stops flag separates two kinds of failure. A store that differs from what was assumed is
    // reported and the script goes on; an include that could not do its work ends the script,
    // since later lines depend on it.
    struct Case { const char* file; const char* says; bool stops; } cases[] = {
        {"other.nrs", "the story so far left \"CON\" 2; this stretch assumes 1", false},
        {"unsaved.nrs", "the story so far saved no \"Time\"", false},
        {"self.nrs", "a script cannot include itself", true},
        {"loop2.nrs", "a script cannot include itself", true},
        {"never.nrs", "ended without opening \"Level9\"", true},
        {"broken.nrs", "has lines that cannot be read", true},
    };
    for (auto& c : cases) {
        auto res = runFile((dir / c.file).string());
        EXPECT_GE(res.failed, 1) << c.file;
        EXPECT_NE(out.str().find(c.says), std::string::npos) << c.file << "\n" << out.str();
        // Compared as two booleans, so a missing stop and an unwanted stop both fail.
        EXPECT_EQ(out.str().find("stopped here") != std::string::npos, c.stops) << c.file << "\n" << out.str();
    }
    // The checks above are EXPECT, which does not leave the test, so a failed case still reaches
    // this clean-up.
    fs::remove_all(dir);
}

// The reader alone, as tools and the fuzz target use it: no game is started.
TEST(ScriptReader, LinesOfWordsAndEveryUnreadableLineNamed) {
    // Four lines in one text: a quoted word with a space and a trailing comment, a blank line, a
    // tab-indented line with escaped quotes and a CRLF ending, and a quote left open.
    ScriptText s = readScript("start \"Load 7\"  # the film\n\n\texpect log \"say \\\"hi\\\"\"\r\n"
                              "expect log \"open\n",
                              "s.nrs");
    // ASSERT, because the checks below index into lines and would read past its end if it were
    // shorter.
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].number, 1);
    EXPECT_EQ(s.lines[0].words, (std::vector<std::string>{"start", "Load 7"}));
    // Number 3, not 2: the blank line gives no entry but is still counted, so messages match what
    // an editor shows.
    EXPECT_EQ(s.lines[1].number, 3);
    EXPECT_EQ(s.lines[1].words, (std::vector<std::string>{"expect", "log", "say \"hi\""}));
    // The unreadable line appears only among the errors and is not kept in lines.
    EXPECT_EQ(s.errors, (std::vector<std::string>{"s.nrs:4: a quoted text is not closed"}));
    std::string many;
    for (int i = 0; i < 65; ++i) many += "w ";
    EXPECT_EQ(readScript("start\n" + many + "\n", "m.nrs").errors, (std::vector<std::string>{"m.nrs:2: too many words on one line"}));
    // One byte over the size limit. The text is a single long comment, so nothing but its size can
    // make it fail.
    EXPECT_FALSE(readScript(std::string(kMaxScriptBytes + 1, '#'), "big.nrs").ok());
}

// Reads the same fader value by two routes, the registered field name and the fader command, and
// both must give 1. The dump line adds no pass, hence two.
TEST_F(RunnerTest, SharedSlotsReadThroughTheRegistry) {
    auto r = run("start Load7\n"
                 "expect shared fader.alpha 1\n"
                 "expect fader 1\n"
                 "dump\n");
    EXPECT_EQ(r.failed, 0) << out.str();
    EXPECT_EQ(r.passed, 2);
    EXPECT_NE(out.str().find("fader alpha 1 fadeDir -1 fadeSpeed 0.3"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, GarbageScriptsEndQuickly) {
    // A fixed seed gives the same 200 scripts on every run, so a failure can be repeated.
    Random rnd(5);
    // Real commands mixed with a lone quote, a comment sign, odd numbers and scene names, so that
    // lines break in the reader as well as in the commands. The two entries that could ask for
    // long play, 1e9 and until-scene, are replaced by 1 before the script runs.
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
        // Counts how often a text occurs, going on one character after each find.
        auto count = [&](const std::string& what) {
            int n = 0;
            for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
            return n;
        };
        // A script that cannot be parsed adds one failure, however many of its lines are bad.
        int reported = count(": FAILED: ") + count("could not open its first scene") + (r.parseError ? 1 : 0);
        // Equality checks both directions: a failure counted but never printed breaks it, and so
        // does one printed but never counted.
        EXPECT_EQ(r.failed, reported) << script << "\n" << text;
    }
}

}  // namespace nr::test
