#pragma once
// Automated play: runs a scenario script against the headless game, frame by frame, and reports
// every expectation that did not hold with its line number. The commands are in docs/scenarios.md.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScriptReader.h"
#include "engine/Engine.h"
#include "engine/core/Value.h"

namespace nr {

struct RunnerOptions {
    float dt = 1.0f / 60.0f;
    uint64_t seed = 1;
    std::vector<std::string> dataRoots;  // the scene folder first, then the shipped data
    std::string prefsPath;               // "" makes a fresh temporary store
    bool printRoad = false;              // print each scene the game opened (the story demo)
    int displayWidth = 1280, displayHeight = 720;  // the screen the game is laid out on (--size)
    std::function<void(Engine&)> afterFrame;  // called after every frame (screenshots of a scripted run)
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
    bool parseError = false;
    bool saveFailed = false;  // the store could not be saved when the game ended
    std::vector<std::string> road;  // scenes opened, in order
};

class ScenarioRunner {
public:
    ScenarioRunner(RunnerOptions opt, std::ostream& out);
    ~ScenarioRunner();
    ScenarioResult runFile(const std::string& path);
    ScenarioResult runText(const std::string& text, const std::string& label);
    Engine* engine() { return engine_.get(); }

    using Line = ScriptLine;

private:
    struct Args;
    struct Command;
    static const std::vector<Command>& commands();
    static int keyArgument(const Args& a);
    bool exec(const Line& l);
    bool include(const Line& l, const std::string& file, const std::string& untilScene);
    void assume(const Line& l);
    void storeEdited();
    void dump();
    void fail(const Line& l, const std::string& what);
    void pass() { ++result_.passed; }
    void launch(const std::string& scene);
    void shutdown();
    void runFrame();
    Object* target(const Line& l, const std::string& t);
    Prefs& store();
    Value sharedValue(std::string_view slot, std::string_view field);

    RunnerOptions opt_;
    std::ostream& out_;
    std::string label_;
    std::string dir_;                     // the running script's folder: includes are read from there
    std::vector<std::string> including_;  // the files being included, outermost first
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Prefs> offline_;  // the store between launches
    std::string tempPrefs_;
    ScenarioResult result_;
    long long lastSceneChanges_ = 0;
    bool stopped_ = false;
};

}  // namespace nr
