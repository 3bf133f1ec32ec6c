// The command line of the game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "engine/Engine.h"
#include "game/SaveKeys.h"
#include "engine/core/Frontend.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/platform/Screenshot.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

// Printed as it stands by --help. The defaults it quotes are set in nrMain and the helpers below,
// so a change there must be repeated here.
constexpr const char* kHelp = R"(nightreel — a first-person horror adventure

Usage:
  nightreel [options]                    play in a window (the start scene, or --scene NAME)
  nightreel --headless --script FILE     run a scenario script headless; exit 0 when every
                                         expectation held (commands: docs/scenarios.md)
  nightreel --headless --demo            the story demo: walk the built story and print the road
  nightreel --check [DIR]                lint every scene and prefab of a data folder (default:
                                         the shipped data); exit 1 on any problem
  nightreel --screenshot FILE --at S     render the game at game time S to a PNG and quit
                                         (with --script: the script drives the game meanwhile)

Options:
  --headless          no window, no sound device; the same game logic, frame for frame
  --script FILE       scenario script to run
  --demo              run the story demo script (data/demo/story.nrs)
  --scene NAME        scene to open first (default "Start")
  --scenes DIR        data folder searched before the shipped one (fixture scenes, mods)
  --data DIR          the shipped data folder (default: found beside the build)
  --prefs FILE        preference store file (default: $XDG_DATA_HOME/nightreel/prefs.json when
                      playing; a fresh temporary file for scripts)
  --dt SECONDS        frame step of headless runs (default 1/60)
  --seed N            seed of the random source (default 1)
  --log FILE          also write the engine log to FILE (default: beside the store when playing)
  --size WxH          window / display size (default 1280x720); with --script, the screen the
                      scripted game is laid out on
  --fullscreen        full-screen window
  --offscreen         render without a window (EGL / software), for --screenshot
  --screenshot FILE   write a PNG of the frame at --at seconds, then quit
  --at SECONDS        when the screenshot is taken, in game time: seconds of scaled time since
                      launch, which stand still while the game is paused (time scale 0) and run
                      slower in slow motion; with --script, the picture is the first frame at or
                      after that time, however the script spends its frames
  --types [NAME]      list every behaviour and engine component a scene can use, with its
                      fields (kind and default) and operations; or only those of NAME
  --stats             frame statistics: frame time and draw calls in the corner of the screen,
                      and a "[stats]" line in the log every 5 s
  --fix               with --check: write the mendable values back (an AI setting kept in
                      0..1 while edited) instead of reporting them
  --quiet             only warnings and errors on stderr
  --help              this text

Exit status: 0 success; 1 a failed expectation or a problem found; 2 a bad command line;
3 the final save of the preference store failed.
)";

// Looks in three places in turn: the environment variable, taken as given with no check that the
// folder exists; the folders above the executable; and last the source tree the build was made
// from.
std::string defaultDataDir() {
    if (const char* e = std::getenv("NIGHTREEL_DATA")) return e;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/game/build/nightreel this tries /opt/game/build, /opt/game and /opt. The test
        // against the root ends the walk, since the parent of "/" is "/" again.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::is_directory(p / "data" / "scenes", ec)) return (p / "data").string();
    }
    return std::string(NR_SOURCE_DIR) + "/data";
}

std::string userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset; otherwise the path would start at "/nightreel". An empty
    // or unset HOME falls back to the current folder.
    if (xdg && *xdg) return std::string(xdg) + "/nightreel";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/nightreel";
}

const char* kindName(nr::FieldKind k) {
    using K = nr::FieldKind;
    // There is no default case, so a compiler can warn when a new kind is left out. The "?" below
    // serves a value outside the list.
    switch (k) {
        case K::Bool: return "flag";
        case K::Int: return "integer";
        case K::Float: return "number";
        case K::Text: return "text";
        case K::Vec2: return "vector2";
        case K::Vec3: return "vector";
        case K::Color: return "colour";
        case K::Rect: return "rectangle";
        case K::Object: return "object";
        case K::Component: return "component";
        case K::Asset: return "asset";
        case K::Binding: return "binding";
        case K::Mask: return "layer mask";
        case K::List: return "list";
    }
    return "?";
}

// The registry as a designer reads it: what can go in a scene file.
int printTypes(const std::string& only) {
    int shown = 0;
    for (const nr::TypeInfo* t : nr::Registry::get().all()) {
        if (!only.empty() && t->name != only) continue;
        ++shown;
        std::printf("%s%s%s%s\n", t->name.c_str(), t->baseName.empty() ? "" : " : ", t->baseName.c_str(),
                    t->create ? "" : "  (base only)");
        // Defaults are not stored in the registry's entry: they are read from a throwaway instance
        // of the type. A type that cannot be created has no sample, and its fields print with an
        // empty default.
        std::unique_ptr<nr::Component> sample(t->create ? t->create() : nullptr);
        if (sample) sample->bindType(t);
        for (auto& f : t->fields) {
            std::string kind = f.readOnly ? "read-only" : kindName(f.kind);
            // A list names its element kind as well, and a reference its target type, so a list of
            // components reads as "list of component" followed by the type's name.
            if (f.kind == nr::FieldKind::List) kind += std::string(" of ") + kindName(f.elem);
            if (!f.refType.empty()) kind += " " + f.refType;
            std::string def = sample && !f.readOnly ? nr::fieldText(*sample, f) : "";
            std::printf("    %-28s %-28s %s%s\n", f.name.c_str(), kind.c_str(), def.c_str(), f.required ? "  (required)" : "");
        }
        for (auto& o : t->ops)
            std::printf("    %s(%s)%s\n", o.name.c_str(), o.arg == nr::Value::Kind::None ? "" : "arg",
                        o.isSequence ? "  starts a timed sequence" : "");
    }
    // An unknown name would otherwise print nothing and look like success.
    if (!only.empty() && shown == 0) {
        std::fprintf(stderr, "nightreel: no type is named \"%s\"\n", only.c_str());
        return 1;
    }
    return 0;
}

// Progress that did not reach the disk is a failure the player's launcher must see.
constexpr int kExitSaveFailed = 3;
// An empty path means a scripted run on a temporary store, so the message says "of this run"
// without quotes instead of naming a file. The return value is the exit status for the caller to
// pass on.
int finalSaveFailed(const std::string& prefs) {
    std::fprintf(stderr, "nightreel: the preference store %s%s%s could not be saved at quit (the log says why)\n",
                 prefs.empty() ? "" : "\"", prefs.empty() ? "of this run" : prefs.c_str(), prefs.empty() ? "" : "\"");
    return kExitSaveFailed;
}

}  // namespace

int nrMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool headless = false, demo = false, check = false, quiet = false, fullscreen = false, offscreen = false,
         stats = false;
    std::string script, scene = "Start", scenes, data = defaultDataDir(), prefs, logFile, checkDir, shot;
    // A negative `at` stands for "not given"; the scripted screenshot below turns it into 0.
    float dt = 1.0f / 60.0f, at = -1;
    unsigned long long seed = 1;
    int width = 1280, height = 720;
    // Takes the word after option `i` and moves `i` onto it, so the loop's own step then passes
    // over the value. When no word is left it ends the process with status 2 and does not return.
    auto value = [&](size_t& i) -> std::string {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "nightreel: %s needs a value (see --help)\n", args[i].c_str());
            std::exit(2);
        }
        return args[++i];
    };
    // std::stof and std::stoull throw both on text that is no number and on one out of range;
    // either ends below as a bad command line.
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--help" || a == "-h") { std::fputs(kHelp, stdout); return 0; }
            else if (a == "--headless") headless = true;
            else if (a == "--script") script = value(i);
            else if (a == "--demo") demo = true;
            else if (a == "--scene") scene = value(i);
            else if (a == "--scenes") scenes = value(i);
            else if (a == "--data") data = value(i);
            else if (a == "--prefs") prefs = value(i);
            else if (a == "--dt") dt = std::stof(value(i));
            else if (a == "--seed") seed = std::stoull(value(i));
            else if (a == "--log") logFile = value(i);
            else if (a == "--quiet") quiet = true;
            else if (a == "--fullscreen") fullscreen = true;
            else if (a == "--offscreen") offscreen = true;
            else if (a == "--stats") stats = true;
            else if (a == "--screenshot") shot = value(i);
            else if (a == "--at") at = std::stof(value(i));
            else if (a == "--size") {
                std::string v = value(i);
                // Both numbers must be read: "1280" alone yields one and is refused, as is a zero
                // or negative side.
                if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width < 1 || height < 1) {
                    std::fprintf(stderr, "nightreel: --size takes WxH, like 1280x720\n");
                    return 2;
                }
            } else if (a == "--types") {
                // The name is optional: a next word that starts with "--" is left alone. The
                // listing is printed at once, so options after it are not looked at.
                std::string only = (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) ? args[++i] : "";
                return printTypes(only);
            } else if (a == "--fix") {
                // Only a switch, set while the options are read, so --fix works before or after
                // --check.
                nr::dataCheckFixes() = true;
            } else if (a == "--check") {
                // The check itself waits until all options are read, because --data, --scenes and
                // --fix may still follow.
                check = true;
                if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) checkDir = args[++i];
            } else {
                std::fprintf(stderr, "nightreel: unknown option \"%s\" (see --help)\n", a.c_str());
                return 2;
            }
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "nightreel: a numeric option has a value that is not a number (see --help)\n");
        return 2;
    }
    // Written as a negation so that "nan", which std::stof accepts, is refused too: every
    // comparison with it is false.
    if (!(dt > 0 && dt <= 1)) {
        std::fprintf(stderr, "nightreel: --dt must be between 0 and 1 second\n");
        return 2;
    }
    if (quiet) nr::log().setMinEchoLevel(nr::LogLevel::Warning);
    // A log file that cannot be opened is reported, but the run goes on without it.
    if (!logFile.empty() && !nr::log().openFile(logFile))
        std::fprintf(stderr, "nightreel: cannot write the log file \"%s\"\n", logFile.c_str());

    // The order is the search order: the --scenes folder comes before the shipped data, so its
    // files win.
    std::vector<std::string> roots;
    if (!scenes.empty()) roots.push_back(scenes);
    roots.push_back(data);

    if (check) {
        std::string dir = checkDir.empty() ? data : checkDir;
        // A folder other than the data folder is searched first with the shipped data behind it,
        // so what it borrows from there is still found. The --scenes folder takes part only when
        // the data folder itself is checked.
        nr::Assets::get().setRoots(dir == data ? roots : std::vector<std::string>{dir, data});
        auto problems = nr::checkDataFolder(dir);
        for (auto& p : problems) std::printf("%s\n", p.text().c_str());
        std::printf("%s: %zu problem%s\n", dir.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
        return problems.empty() ? 0 : 1;
    }

    // Done after parsing, so the demo follows --data wherever it stood. An explicit --script wins
    // over the demo's own.
    if (demo && script.empty()) script = data + "/demo/story.nrs";

    // What every scripted run shares: the frame step, the seed, the data and the store.
    auto runnerOptions = [&] {
        nr::RunnerOptions o;
        o.dt = dt;
        o.seed = seed;
        o.dataRoots = roots;
        // Still empty here unless --prefs was given, which makes the runner use a temporary store.
        // The user's own store is filled in only further down, on the path to play.
        o.prefsPath = prefs;
        o.displayWidth = width;
        o.displayHeight = height;
        return o;
    };
    // A run that also wants a picture goes to the next branch, even with --headless.
    if (headless && !script.empty() && shot.empty()) {
        nr::RunnerOptions opt = runnerOptions();
        opt.printRoad = demo;
        if (demo) std::printf("Nightreel story demo: %s\n", script.c_str());
        nr::ScenarioRunner runner(opt, std::cout);
        auto r = runner.runFile(script);
        if (demo) {
            std::printf("Road taken:");
            for (size_t i = 0; i < r.road.size(); ++i) std::printf("%s %s", i ? " ->" : "", r.road[i].c_str());
            std::printf("\n");
        }
        std::printf("%d passed, %d failed\n", r.passed, r.failed);
        // A failed save is reported only when all else went well; failed expectations and
        // unreadable scripts keep status 1.
        if (r.failed == 0 && !r.parseError && r.saveFailed) return finalSaveFailed(prefs);
        return r.failed == 0 && !r.parseError ? 0 : 1;
    }
    if (!shot.empty() && !script.empty()) {
        // The script plays the game; the picture is taken from its engine at the set time.
        nr::ScreenshotOptions so;
        so.path = shot;
        so.at = at < 0 ? 0 : at;
        // A headless run has no window to draw in, so --headless implies rendering offscreen.
        so.offscreen = offscreen || headless;
        so.width = width;
        so.height = height;
        so.dataDir = data;
        std::string err;
        // Made before the runner, whose callback holds a reference to it. Locals are destroyed in
        // reverse order, so the runner goes first.
        auto session = nr::ScreenshotSession::create(so, &err);
        if (!session) {
            std::fprintf(stderr, "nightreel: no picture can be made: %s\n", err.c_str());
            return 1;
        }
        nr::RunnerOptions opt = runnerOptions();
        opt.afterFrame = [&session, stats](nr::Engine& e) {
            // Set again after each frame, since every start command in the script builds a new
            // engine.
            if (stats) e.render().showStats = true;
            session->afterFrame(e);
        };
        nr::ScenarioRunner runner(opt, std::cout);
        auto r = runner.runFile(script);
        std::printf("%d passed, %d failed\n", r.passed, r.failed);
        // A missing picture fails the run even if the script passed. An empty error means that the
        // time was never reached.
        if (!session->written()) {
            std::fprintf(stderr, "nightreel: no picture at %g s: %s\n", so.at,
                         session->error().empty() ? "the script ended before that time" : session->error().c_str());
            return 1;
        }
        return r.failed == 0 && !r.parseError ? 0 : 1;
    }
    // Headless runs with a script have returned by now, so this one has nothing to play. Headless
    // with a screenshot passes on to the frontend, offscreen.
    if (headless && shot.empty()) {
        std::fprintf(stderr, "nightreel: --headless needs --script FILE or --demo (see --help)\n");
        return 2;
    }

    // Playing: the store and the log live in the user's data folder.
    std::string userDir = userDataDir();
    std::error_code ec;
    fs::create_directories(userDir, ec);
    // From here on `prefs` is never empty, so a failed save at quit can name its file.
    if (prefs.empty()) prefs = userDir + "/prefs.json";
    if (logFile.empty()) nr::log().openFile(userDir + "/nightreel.log");

    // A build may come without a frontend, and then it can still run scripts headless.
    nr::FrontendMain fe = nr::frontend();
    if (!fe) {
        std::fprintf(stderr, "nightreel: this build has no windowed frontend; try --headless --demo\n");
        return 2;
    }
    nr::EngineConfig cfg;
    cfg.dataRoots = roots;
    cfg.prefsPath = prefs;
    cfg.seed = seed;
    cfg.headless = false;
    cfg.displayWidth = width;
    cfg.displayHeight = height;
    nr::Engine engine(cfg);
    // The settings' switch is remembered; --stats shows them whatever it says.
    engine.render().showStats = stats || engine.prefs().getInt(nr::save::FrameStatistics) == 1;
    nr::FrontendOptions fo;
    fo.startScene = scene;
    fo.width = width;
    fo.height = height;
    fo.fullscreen = fullscreen;
    fo.screenshotPath = shot;
    fo.screenshotAt = at;
    fo.scriptPath = script;
    fo.offscreen = offscreen || (headless && !shot.empty());
    int rc = fe(engine, fo);
    // persist stands first so that the store is saved even when the frontend failed; in that case
    // the frontend's own status is returned.
    if (!engine.persist() && rc == 0) return finalSaveFailed(prefs);
    return rc;
}
