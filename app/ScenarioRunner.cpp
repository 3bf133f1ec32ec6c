/*
 * Plays scenario scripts on a headless engine and counts what passed and failed. runFile reads a
 * file and hands it to runText, which splits it into lines and gives each to exec; exec finds the
 * command in one table, checks its words and calls its handler. Handlers reach the game through
 * `engine_`, which start creates, and the preferences through store(), which also works before the
 * game runs. A handler that returns false ends the script, while an ordinary failed check is only
 * counted. An include sends its lines through the same exec, with the label and folder swapped for
 * the while.
 */
#include "app/ScenarioRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ScriptReader.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace fs = std::filesystem;

// One command runs at most this many frames (over 9 hours of game at 60 frames a second), so a
// mistyped count cannot hang a test run.
static constexpr long long kMaxFramesPerCommand = 2000000;
// Includes nest at most this deep, so a script that includes itself by another road still ends.
static constexpr size_t kMaxIncludeDepth = 8;

ScenarioRunner::ScenarioRunner(RunnerOptions opt, std::ostream& out) : opt_(std::move(opt)), out_(out) {
    if (opt_.prefsPath.empty()) {
        // mkstemp replaces the X's in place with a name no other file has, so test runs side by
        // side do not share a store.
        char tmpl[] = "/tmp/nightreel-prefs-XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd >= 0) {
            ::close(fd);
            std::remove(tmpl);  // a fresh store: the file does not exist until the game saves
            tempPrefs_ = tmpl;
        }
        opt_.prefsPath = tempPrefs_;
    }
}

ScenarioRunner::~ScenarioRunner() {
    // The engine saves and goes first; removing the files before that would let the save create
    // them again. A store given by the caller is left in place.
    shutdown();
    if (!tempPrefs_.empty()) {
        std::error_code ec;
        fs::remove(tempPrefs_, ec);
        fs::remove(tempPrefs_ + ".lock", ec);
    }
}

// [SECTION] running --------------------------------------------------------------------------------
void ScenarioRunner::fail(const Line& l, const std::string& what) {
    // Counts and prints, but does not stop the script: whether to go on is the handler's return
    // value. The command is joined again from its words, so the printed line may differ in spacing
    // from the script's.
    ++result_.failed;
    std::string cmd;
    for (auto& w : l.words) cmd += (cmd.empty() ? "" : " ") + w;
    out_ << label_ << ":" << l.number << ": FAILED: " << cmd << "\n    " << what << "\n";
}

// While the game runs this is the engine's store; before that, one loaded from the same file on
// first use. Launch and shutdown end the life of what it returns, so do not hold the reference
// across them.
Prefs& ScenarioRunner::store() {
    if (engine_) return engine_->prefs();
    if (!offline_) {
        offline_ = std::make_unique<Prefs>(opt_.prefsPath);
        offline_->load();
    }
    return *offline_;
}

void ScenarioRunner::shutdown() {
    if (!engine_) return;
    // The result must be noted before the engine is gone. The flag is set and not cleared here, so
    // a failed save in one launch is remembered through later relaunches.
    if (!engine_->persist()) result_.saveFailed = true;
    engine_.reset();
}

void ScenarioRunner::launch(const std::string& scene) {
    // The old engine saves and closes, then the offline store does, and only then is the new
    // engine built on the same file. In another order the game could start from stale preferences
    // or have its own overwritten.
    shutdown();
    if (offline_) {
        offline_->save();
        offline_.reset();
    }
    // A relaunch is a fresh process: the engine's shared slots (the fader's state) start over
    // with the new engine.
    EngineConfig cfg;
    cfg.dataRoots = opt_.dataRoots;
    cfg.prefsPath = opt_.prefsPath;
    cfg.seed = opt_.seed;
    cfg.headless = true;
    cfg.displayWidth = opt_.displayWidth;
    cfg.displayHeight = opt_.displayHeight;
    engine_ = std::make_unique<Engine>(cfg);
    lastSceneChanges_ = 0;
    if (!engine_->openScene(scene)) {
        out_ << label_ << ": the game could not open its first scene \"" << scene << "\"\n";
        // This failure has no script line, so it is counted here instead of through fail.
        // `stopped_` makes the start command return false and so ends the script.
        ++result_.failed;
        stopped_ = true;
        return;
    }
    result_.road.push_back(scene);
    // The first scene has just been put on the road by hand; taking the count now keeps runFrame
    // from adding it again.
    lastSceneChanges_ = engine_->sceneChanges();
    if (opt_.printRoad) out_ << "  scene: " << scene << "\n";
}

void ScenarioRunner::runFrame() {
    // Once the game has asked to quit, frames do nothing. Loops that wait for game time must
    // therefore test for a quit themselves.
    if (!engine_ || engine_->quitRequested()) return;
    engine_->frame(opt_.dt);
    if (opt_.afterFrame) opt_.afterFrame(*engine_);
    // Looked at once a frame, so the road gains at most one entry per frame: the scene that is
    // loaded when the frame ends.
    if (engine_->sceneChanges() != lastSceneChanges_) {
        lastSceneChanges_ = engine_->sceneChanges();
        const std::string& n = engine_->scene()->name();
        result_.road.push_back(n);
        if (opt_.printRoad)
            out_ << "  scene: " << n << "  (at " << engine_->time().time << " s)\n";
    }
}

// Finds an object by path or name, or with "@PlayerHealth" the first one that carries that type.
// When it returns null the failure is already counted, so callers just leave.
Object* ScenarioRunner::target(const Line& l, const std::string& t) {
    if (!engine_ || !engine_->scene()) {
        fail(l, "no scene is running (use start first)");
        return nullptr;
    }
    Scene& s = *engine_->scene();
    Object* found = nullptr;
    if (!t.empty() && t[0] == '@') {
        const TypeInfo* type = Registry::get().find(t.substr(1));
        if (!type) {
            fail(l, "no component or behaviour type is named \"" + t.substr(1) + "\"");
            return nullptr;
        }
        s.forEachObject([&](Object& o) {
            // The visit cannot be broken off, so the test on `found` keeps the first match.
            if (!found && o.get(*type)) found = &o;
        });
    } else {
        found = s.find(t);
    }
    if (!found) fail(l, "scene \"" + s.name() + "\" has no object \"" + t + "\"");
    return found;
}

// A field of an engine-owned shared slot, by the names the registry gives them.
Value ScenarioRunner::sharedValue(std::string_view slot, std::string_view field) {
    const SharedInfo& info = Registry::get().requireShared(slot);
    const SharedField* f = info.field(field);
    // An unknown field gives an empty value, but the slot must exist and the game must be running.
    return f ? f->read(engine_->sharedSlot(info)) : Value{};
}

// [SECTION] arguments ------------------------------------------------------------------------------
namespace {

// A word that does not read as its command needs: exec turns it into the line's failure.
struct BadArgument {
    std::string why;
};

bool readNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be a number: "" and "3x" are refused, and so are "inf", "nan" and
    // "1e999", which overflows to infinity. `out` is written even on failure, so test the result
    // first.
    return !s.empty() && end && *end == 0 && std::isfinite(out);
}

bool readFlag(const std::string& s, bool& out) {
    if (s == "yes" || s == "on" || s == "true") { out = true; return true; }
    if (s == "no" || s == "off" || s == "false") { out = false; return true; }
    return false;
}

// The kind of the game's value decides how the expected word is read, and a word that does not
// read that way is a mismatch, not an error. The tolerance serves numbers with fractions and each
// axis of a vector: with 0.0001, a value of 0.5 matches "0.50005". `gotText` is filled in either
// case for the failure message.
bool compareValue(const Value& got, const std::string& want, double tol, std::string& gotText) {
    gotText = got.toText();
    switch (got.kind) {
        case Value::Kind::Bool: { bool b; return readFlag(want, b) && b == got.b; }
        case Value::Kind::Int: { double d; return readNumber(want, d) && d == double(got.i); }
        case Value::Kind::Float: { double d; return readNumber(want, d) && std::fabs(d - got.f) <= tol; }
        case Value::Kind::Vector: {
            Value w = Value::parse(want);
            if (w.kind != Value::Kind::Vector) return false;
            return std::fabs(w.v.x - got.v.x) <= tol && std::fabs(w.v.y - got.v.y) <= tol && std::fabs(w.v.z - got.v.z) <= tol;
        }
        case Value::Kind::Object:
            // An object can be named by its full path or its bare name, and "none" matches an
            // empty reference.
            gotText = got.obj ? got.obj->path() : "none";
            return gotText == want || (got.obj && got.obj->name() == want);
        default: return gotText == want;
    }
}

}  // namespace

// The words after a command's name. Every reader checks its word and throws BadArgument, so a
// malformed line has one way out: a failure naming the word and the usage.
struct ScenarioRunner::Args {
    const std::vector<std::string>& words;
    // Where the arguments start: 2 for "prefs set-int KEY N", 1 for "start SCENE", so that index 0
    // is the first argument in both.
    size_t first;

    size_t count() const { return words.size() - first; }
    bool has(size_t i) const { return first + i < words.size(); }
    // Has no bounds check: exec has compared the count with the row's minimum, and optional words
    // must be asked for with has first.
    const std::string& text(size_t i) const { return words[first + i]; }
    // Both limits are inclusive; the default ones let through every finite number.
    double number(size_t i, double lo = -HUGE_VAL, double hi = HUGE_VAL) const {
        double d;
        if (!readNumber(text(i), d)) throw BadArgument{"\"" + text(i) + "\" is not a number"};
        if (d < lo || d > hi) throw BadArgument{nr::format("{} is outside {} .. {}", text(i), lo, hi)};
        return d;
    }
    double numberOr(size_t i, double otherwise, double lo = -HUGE_VAL, double hi = HUGE_VAL) const {
        return has(i) ? number(i, lo, hi) : otherwise;
    }
    // Whole numbers only ("3", "-2", "1e3"); a fraction or a value beyond the range is refused,
    // never cut to fit.
    long long integer(size_t i, long long lo, long long hi) const {
        double d;
        if (!readNumber(text(i), d) || d != std::floor(d)) throw BadArgument{"\"" + text(i) + "\" is not a whole number"};
        // double(hi) may round up past hi (LLONG_MAX becomes 2^63): the cast is checked on its own.
        if (d < double(lo) || d > double(hi) || !(d > -0x1p63 && d < 0x1p63))
            throw BadArgument{nr::format("{} is outside {} .. {}", text(i), lo, hi)};
        // The limits were compared as doubles, which may be rounded outward, so the cast value is
        // brought back within the exact ones.
        return std::clamp((long long)d, lo, hi);
    }
    bool flag(size_t i) const {
        bool b;
        if (!readFlag(text(i), b)) throw BadArgument{"\"" + text(i) + "\" is not yes or no"};
        return b;
    }
};

// One row a command: its name (two words for the groups "prefs" and "expect"), how many words
// follow it, whether the game must be running, its usage and what it does. A handler returns
// false to stop the script (what follows assumes what failed).
struct ScenarioRunner::Command {
    const char* name;
    int minArgs, maxArgs;
    // When true, exec makes sure that both the engine and its scene exist, and the handler may use
    // them unchecked.
    bool needsGame;
    const char* usage;
    bool (*run)(ScenarioRunner& r, const Line& l, const Args& a);
};

static constexpr int kMaxDisplay = 16384;

// [SECTION] commands -------------------------------------------------------------------------------
const std::vector<ScenarioRunner::Command>& ScenarioRunner::commands() {
    using R = ScenarioRunner;
    // Built on the first call and kept. A new command is one more row: exec, the argument count
    // and the usage text all work from here.
    static const std::vector<Command> table = {
    {"prefs clear", 0, 0, false, "prefs clear", [](R& r, const Line&, const Args&) {
        r.store().clear();
        r.storeEdited();
        return true;
    }},
    {"prefs set-int", 2, 2, false, "prefs set-int KEY N", [](R& r, const Line&, const Args& a) {
        // The limits are those of int, so the cast cannot change the value.
        r.store().setInt(a.text(0), int(a.integer(1, INT_MIN, INT_MAX)));
        r.storeEdited();
        return true;
    }},
    {"prefs set-float", 2, 2, false, "prefs set-float KEY X", [](R& r, const Line&, const Args& a) {
        // Converting a double beyond float's range is undefined, hence the limits.
        r.store().setFloat(a.text(0), float(a.number(1, -FLT_MAX, FLT_MAX)));
        r.storeEdited();
        return true;
    }},
    {"prefs delete", 1, 1, false, "prefs delete KEY", [](R& r, const Line&, const Args& a) {
        r.store().remove(a.text(0));
        r.storeEdited();
        return true;
    }},
    {"start", 0, 1, false, "start [SCENE]", [](R& r, const Line&, const Args& a) {
        r.launch(a.has(0) ? a.text(0) : "Start");
        // launch reports through `stopped_`, since a script whose game did not open has nothing to
        // go on with.
        return !r.stopped_;
    }},
    {"advance", 1, 1, true, "advance SECONDS", [](R& r, const Line& l, const Args& a) {
        double s = a.number(0, 0);
        Engine& e = *r.engine_;
        // The number of frames this would take: 10 s at a step of 1/60 is 600 frames, and 1200 at
        // time scale 0.5. The lower bound on the scale avoids a division by zero.
        if (s / r.opt_.dt / std::max(e.time().timeScale, 1e-6f) > double(kMaxFramesPerCommand)) {
            r.fail(l, "that is more than 2000000 frames; split it or raise --dt");
            return true;
        }
        if (e.time().timeScale <= 0) {
            r.fail(l, "time scale is 0: scaled time never advances (use frames N)");
            return true;
        }
        // The loop below stops within 0.0000001 s of the target, so that rounding in the summed
        // time does not cost an extra frame. The guard ends it if the game itself sets the time
        // scale to 0 on the way.
        double target = e.time().time + s;
        long long guard = 0;
        while (e.time().time + 1e-7 < target && !e.quitRequested() && guard++ < kMaxFramesPerCommand) r.runFrame();
        return true;
    }},
    {"frames", 1, 1, true, "frames N", [](R& r, const Line& l, const Args& a) {
        double d;
        // Tested ahead of the ordinary range check only to give the more helpful message.
        if (readNumber(a.text(0), d) && d > double(kMaxFramesPerCommand)) {
            r.fail(l, "that is more than 2000000 frames; split it");
            return true;
        }
        long long n = a.integer(0, 0, kMaxFramesPerCommand);
        for (long long i = 0; i < n; ++i) r.runFrame();
        return true;
    }},
    {"until-scene", 1, 2, true, "until-scene NAME [SECONDS]", [](R& r, const Line& l, const Args& a) {
        // Waits 120 s unless told otherwise, but never past the frame limit, which at a step of
        // 1/60 is about 33333 s.
        double limit = std::min(a.numberOr(1, 120, 0), double(kMaxFramesPerCommand) * r.opt_.dt);
        Engine& e = *r.engine_;
        // Unscaled time, so the limit still runs out while the game is paused or in slow motion.
        double start = e.time().unscaledTime;
        // The scene is looked at before a frame is run: if it is already loaded, the command
        // passes without moving the game.
        while (e.scene()->name() != a.text(0)) {
            if (e.time().unscaledTime - start > limit + 1e-6 || e.quitRequested()) {
                r.fail(l, "still in scene \"" + e.scene()->name() + "\" after " + nr::format("{}", limit) + " s");
                return false;  // what follows assumes that scene
            }
            r.runFrame();
        }
        r.pass();
        return true;
    }},
    {"tap", 1, 1, true, "tap TARGET", [](R& r, const Line& l, const Args& a) {
        // The tap is only queued and no frame runs here; a later frames or advance lets the game
        // act on it.
        if (Object* o = r.target(l, a.text(0))) r.engine_->queueTap(o);
        return true;
    }},
    {"touch", 1, 1, true, "touch TARGET", [](R& r, const Line& l, const Args& a) {
        // A finger put down where the picture shows TARGET and lifted a frame later: the pointer's own
        // press and release, which hover-driven behaviours need (a tap goes to TapBinding alone).
        Object* o = r.target(l, a.text(0));
        if (!o) return true;
        Camera* cam = Camera::viewing();
        Vec3 p = cam ? cam->worldToScreenPoint(o->position()) : Vec3{};
        // A depth of zero or less means the object is at or behind the camera, where the projected
        // point has no use.
        if (!cam || p.z <= 0) {
            r.fail(l, "\"" + o->path() + "\" is not in the picture");
            return true;
        }
        r.engine_->input().pointerMoved({p.x, p.y});
        r.engine_->input().buttonEvent(0, true);
        r.runFrame();
        r.engine_->input().buttonEvent(0, false);
        r.runFrame();
        return true;
    }},
    {"call", 2, 3, true, "call TARGET OP [ARG]", [](R& r, const Line& l, const Args& a) {
        Object* o = r.target(l, a.text(0));
        // sendMessage returns how many took the message; none is a failure here, while the send
        // command below ignores the count.
        if (o && sendMessage(o, a.text(1), a.has(2) ? Value::parse(a.text(2)) : Value{}) == 0)
            r.fail(l, "no component on \"" + o->path() + "\" has an operation \"" + a.text(1) + "\"");
        return true;
    }},
    {"send", 2, 3, true, "send TARGET MESSAGE [ARG]", [](R& r, const Line& l, const Args& a) {
        if (Object* o = r.target(l, a.text(0))) sendMessage(o, a.text(1), a.has(2) ? Value::parse(a.text(2)) : Value{});
        return true;
    }},
    {"key-down", 1, 1, true, "key-down KEY", [](R& r, const Line&, const Args& a) {
        // The key stays down over the following commands until key-up releases it.
        r.engine_->input().keyEvent(keyArgument(a), true);
        return true;
    }},
    {"key-up", 1, 1, true, "key-up KEY", [](R& r, const Line&, const Args& a) {
        r.engine_->input().keyEvent(keyArgument(a), false);
        return true;
    }},
    {"key-press", 1, 1, true, "key-press KEY", [](R& r, const Line&, const Args& a) {
        int code = keyArgument(a);
        // Both events arrive before the next frame, so the game gets a press and a release with no
        // frame between them.
        r.engine_->input().keyEvent(code, true);
        r.engine_->input().keyEvent(code, false);
        return true;
    }},
    {"set-active", 2, 2, true, "set-active TARGET on|off", [](R& r, const Line& l, const Args& a) {
        // The flag is read before the target is looked up, so a misspelt word is reported even
        // when the object is missing too.
        bool on = a.flag(1);
        if (Object* o = r.target(l, a.text(0))) o->setActive(on);
        return true;
    }},
    {"move", 4, 4, true, "move TARGET X Y Z", [](R& r, const Line& l, const Args& a) {
        Vec3 p{float(a.number(1, -1e9, 1e9)), float(a.number(2, -1e9, 1e9)), float(a.number(3, -1e9, 1e9))};
        if (Object* o = r.target(l, a.text(0))) o->setPosition(p);
        return true;
    }},
    {"timescale", 1, 1, true, "timescale X", [](R& r, const Line&, const Args& a) {
        // 0 is allowed and freezes scaled time; from then on the script must use frames, as
        // advance refuses.
        r.engine_->time().timeScale = float(a.number(0, 0, 100));
        return true;
    }},
    {"display", 2, 2, true, "display W H", [](R& r, const Line&, const Args& a) {
        r.engine_->setDisplay(int(a.integer(0, 1, kMaxDisplay)), int(a.integer(1, 1, kMaxDisplay)));
        return true;
    }},
    {"background", 0, 0, true, "background", [](R& r, const Line&, const Args&) {
        r.engine_->suspend();  // as the platform reports a call, the home button or a lost focus
        return true;
    }},
    {"include", 1, 3, false, "include FILE [until SCENE]", [](R& r, const Line& l, const Args& a) {
        // Two words lie within the row's 1 to 3 but are an unfinished "until", which the count
        // check cannot tell.
        if (a.count() == 2) throw BadArgument{"\"" + a.text(1) + "\" needs a scene after it (until SCENE)"};
        if (a.count() == 3 && a.text(1) != "until") throw BadArgument{"\"" + a.text(1) + "\" is not until"};
        return r.include(l, a.text(0), a.count() == 3 ? a.text(2) : std::string());
    }},
    {"dump", 0, 0, false, "dump", [](R& r, const Line&, const Args&) {
        r.dump();
        return true;
    }},
    {"expect scene", 1, 1, true, "expect scene NAME", [](R& r, const Line& l, const Args& a) {
        const std::string& now = r.engine_->scene()->name();
        now == a.text(0) ? r.pass() : r.fail(l, "the scene is \"" + now + "\"");
        return true;
    }},
    {"expect active", 2, 2, true, "expect active TARGET yes|no", [](R& r, const Line& l, const Args& a) {
        bool want = a.flag(1);
        if (Object* o = r.target(l, a.text(0)))
            o->activeInHierarchy() == want ? r.pass()
                                           : r.fail(l, "\"" + o->path() + "\" is " + (o->activeInHierarchy() ? "active" : "inactive"));
        return true;
    }},
    {"expect pref", 2, 2, false, "expect pref KEY VALUE", [](R& r, const Line& l, const Args& a) {
        double want = a.number(1);
        Prefs& p = r.store();
        auto it = p.table().find(a.text(0));
        // A key that is not stored reads as 0, so "expect pref KEY 0" passes for it as well; use
        // "expect no-pref" to tell the two apart.
        bool absent = it == p.table().end();
        double got = absent ? 0 : (it->second.isFloat ? it->second.f : it->second.i);
        // Whole numbers, and an absent key's 0, must match exactly; stored floats may differ by
        // 0.0001.
        bool ok = absent || !it->second.isFloat ? got == want : std::fabs(got - want) <= 1e-4;
        ok ? r.pass() : r.fail(l, "\"" + a.text(0) + "\" reads " + nr::format("{}", got) + (absent ? " (absent)" : ""));
        return true;
    }},
    {"expect no-pref", 1, 1, false, "expect no-pref KEY", [](R& r, const Line& l, const Args& a) {
        r.store().has(a.text(0)) ? r.fail(l, "\"" + a.text(0) + "\" is stored") : r.pass();
        return true;
    }},
    {"expect field", 3, 4, true, "expect field TARGET Type.field VALUE [TOLERANCE]", [](R& r, const Line& l, const Args& a) {
        double tol = a.numberOr(3, 1e-4, 0);
        size_t dot = a.text(1).find('.');
        if (dot == std::string::npos) throw BadArgument{"write the field as Type.field"};
        // Split at the first dot: "PlayerHealth.health" gives the type PlayerHealth and the field
        // health.
        std::string tn = a.text(1).substr(0, dot), fn = a.text(1).substr(dot + 1);
        const TypeInfo* t = Registry::get().find(tn);
        // An unknown type or field is a mistake in the script, so it is thrown and answered with
        // the usage; an object that lacks the component is a failed check.
        if (!t) throw BadArgument{"no type is named \"" + tn + "\""};
        Object* o = r.target(l, a.text(0));
        if (!o) return true;
        Component* comp = o->get(*t);
        if (!comp) { r.fail(l, "\"" + o->path() + "\" has no " + tn); return true; }
        Value v;
        if (!readField(*comp, fn, v)) throw BadArgument{tn + " has no field \"" + fn + "\""};
        std::string got;
        compareValue(v, a.text(2), tol, got) ? r.pass() : r.fail(l, tn + "." + fn + " is " + got);
        return true;
    }},
    {"expect shared", 2, 3, true, "expect shared SLOT.field VALUE [TOLERANCE]", [](R& r, const Line& l, const Args& a) {
        double tol = a.numberOr(2, 1e-4, 0);
        size_t dot = a.text(0).find('.');
        if (dot == std::string::npos) throw BadArgument{"write the field as SLOT.field"};
        // findShared gives null for an unknown name, which suits a name typed in a script;
        // sharedValue uses requireShared because its names are fixed in the code.
        const SharedInfo* info = Registry::get().findShared(a.text(0).substr(0, dot));
        if (!info) throw BadArgument{"no shared slot is named \"" + a.text(0).substr(0, dot) + "\""};
        const SharedField* f = info->field(a.text(0).substr(dot + 1));
        if (!f) throw BadArgument{info->name + " has no field \"" + a.text(0).substr(dot + 1) + "\""};
        std::string got;
        compareValue(f->read(r.engine_->sharedSlot(*info)), a.text(1), tol, got) ? r.pass()
                                                                                   : r.fail(l, a.text(0) + " is " + got);
        return true;
    }},
    {"expect fader", 1, 2, true, "expect fader ALPHA [TOLERANCE]", [](R& r, const Line& l, const Args& a) {
        double want = a.number(0), tol = a.numberOr(1, 1e-4, 0);
        float alpha = r.sharedValue("fader", "alpha").f;
        std::fabs(alpha - want) <= tol ? r.pass() : r.fail(l, nr::format("the fader's alpha is {}", alpha));
        return true;
    }},
    {"expect log", 1, 1, false, "expect log TEXT", [](R& r, const Line& l, const Args& a) {
        // The log does not belong to the engine, so this works before start as well.
        log().contains(a.text(0)) ? r.pass() : r.fail(l, "no log line holds \"" + a.text(0) + "\"");
        return true;
    }},
    {"expect quality", 1, 1, true, "expect quality N", [](R& r, const Line& l, const Args& a) {
        long long want = a.integer(0, 0, 5);
        int q = r.engine_->render().qualityLevel;
        q == want ? r.pass() : r.fail(l, nr::format("the quality level is {}", q));
        return true;
    }},
    {"expect resolution", 2, 2, true, "expect resolution W H", [](R& r, const Line& l, const Args& a) {
        long long w = a.integer(0, 1, kMaxDisplay), h = a.integer(1, 1, kMaxDisplay);
        auto& rs = r.engine_->render();
        rs.renderWidth == w && rs.renderHeight == h
            ? r.pass()
            : r.fail(l, nr::format("the rendering resolution is {}x{}", rs.renderWidth, rs.renderHeight));
        return true;
    }},
    {"expect quit", 0, 0, true, "expect quit", [](R& r, const Line& l, const Args&) {
        // The engine stays in place after a quit request, only without further frames, so this can
        // still be asked.
        r.engine_->quitRequested() ? r.pass() : r.fail(l, "the game has not quit");
        return true;
    }},
    };
    return table;
}

int ScenarioRunner::keyArgument(const Args& a) {
    // Names are tried before numbers, so a digit that is also the name of a key means that key.
    // Other numbers are taken as the key's code and must lie below kKeys.
    int code = Input::codeOf(a.text(0));
    if (code >= 0) return code;
    double d;
    if (readNumber(a.text(0), d)) return int(a.integer(0, 0, Input::kKeys - 1));
    throw BadArgument{"no key is named \"" + a.text(0) + "\""};
}

void ScenarioRunner::storeEdited() {
    if (!engine_) store().save();  // before start: the file as a previous launch would have left it
}

void ScenarioRunner::dump() {
    // Before start there is no scene to print, so the offline store is all there is.
    if (!engine_) {
        out_ << "(not running)\n" << store().toText();
        return;
    }
    out_ << "scene \"" << engine_->scene()->name() << "\" at " << engine_->time().time << " s\n";
    engine_->scene()->forEachObject([&](Object& o) {
        int depth = 0;
        // Depth is the number of parents. A root is indented by 2 spaces, its child by 4, a
        // grandchild by 6.
        for (Object* p = o.parent(); p; p = p->parent()) ++depth;
        out_ << std::string(2 + depth * 2, ' ') << o.name() << (o.activeInHierarchy() ? "" : " (inactive)");
        for (auto& comp : o.components()) out_ << " [" << comp->type().name << (comp->enabled() ? "" : " off") << "]";
        out_ << "\n";
    });
    out_ << "preferences:\n" << store().toText();
    for (const SharedInfo* info : Registry::get().allShared()) {
        const void* slot = engine_->sharedSlot(*info);
        out_ << info->name;
        for (auto& f : info->fields) out_ << " " << f.name << " " << f.read(slot).toText();
        out_ << "\n";
    }
}

// [SECTION] includes -------------------------------------------------------------------------------
// Another script's commands, run in this game with this store. Its set-up (the store edits before
// its first start) is left out: the store is what the story so far has left, so the included
// stretch checks what its predecessors really carried. Its first start is a relaunch, as after
// quitting. With until SCENE it ends after the first command that leaves SCENE loaded.
bool ScenarioRunner::include(const Line& l, const std::string& file, const std::string& untilScene) {
    // A relative name counts from the folder of the script that includes it, not from where the
    // program was started.
    const fs::path path = fs::path(file).is_absolute() || dir_.empty() ? fs::path(file) : fs::path(dir_) / file;
    std::error_code ec;
    // The same file reached by two spellings, such as "b.nrs" and "a/../b.nrs", must give one key,
    // or a circle would go unseen. A missing file is no error yet; the read below reports it.
    const std::string key = fs::weakly_canonical(path, ec).string();
    if (std::find(including_.begin(), including_.end(), key) != including_.end()) {
        fail(l, "\"" + path.string() + "\" is being included already: a script cannot include itself");
        return false;
    }
    // runFile puts the main script in this list as well, so it counts as one of the levels.
    if (including_.size() >= kMaxIncludeDepth) {
        fail(l, nr::format("includes nest deeper than {}", kMaxIncludeDepth));
        return false;
    }
    std::string text, why;
    if (!readWholeFile(path.string(), kMaxScriptBytes, text, why)) {
        fail(l, "cannot read \"" + path.string() + "\": " + why);
        return false;
    }
    ScriptText script = readScript(text, path.string());
    // One unreadable line refuses the whole script before any of it has run.
    if (!script.ok()) {
        for (const std::string& e : script.errors) out_ << e << "\n";
        fail(l, "\"" + path.string() + "\" has lines that cannot be read (above)");
        return false;
    }
    // Kept to be put back after the loop. The returns above come before the change, so they have
    // nothing to restore; a new return inside the loop would have to.
    const std::string outerLabel = label_, outerDir = dir_;
    label_ = path.string();
    dir_ = path.parent_path().string();
    including_.push_back(key);
    bool setUp = true, reached = untilScene.empty(), goOn = true;
    for (const Line& line : script.lines) {
        // The first start ends the set-up and is then run like any other line, which relaunches
        // the game on the current store. Later prefs lines are real edits.
        if (setUp && line.words[0] == "start") setUp = false;
        if (setUp && line.words[0] == "prefs") {
            assume(line);
            continue;
        }
        // A stop passes outward: this include returns false, so the script around it stops too and
        // prints its own line.
        if (!exec(line)) {
            out_ << label_ << ":" << line.number << ": stopped here\n";
            goOn = false;
            break;
        }
        // Tested between commands, so a scene that opens and closes again within one long advance
        // is not noticed.
        if (!reached && engine_ && engine_->scene() && engine_->scene()->name() == untilScene) {
            reached = true;
            break;
        }
    }
    including_.pop_back();
    label_ = outerLabel;
    dir_ = outerDir;
    if (goOn && !reached) {
        fail(l, "\"" + path.string() + "\" ended without opening \"" + untilScene + "\"");
        return false;
    }
    // Reaching the wanted scene counts as a passed check; an include without until adds none of
    // its own.
    if (goOn && !untilScene.empty()) pass();
    return goOn;  // what follows an include assumes where it ended
}

// A store edit of an included script's set-up: what that stretch assumes the story so far left.
// A whole number (progress, language, notes, batteries) must be what the story left. The tape's
// time and charge depend on how long every earlier stretch filmed, so they must have been saved
// and the stretch's own value is written, as its checks count from it; the line says what it replaced.
void ScenarioRunner::assume(const Line& l) {
    const auto& w = l.words;
    // Clearing would wipe what the story has left so far, which is just what the stretch is to be
    // checked against.
    if (w.size() == 2 && w[1] == "clear") return;
    const bool setInt = w.size() == 4 && w[1] == "set-int", setFloat = w.size() == 4 && w[1] == "set-float";
    if (!setInt && !setFloat && !(w.size() == 3 && w[1] == "delete")) {
        exec(l);  // a malformed line fails as it would anywhere
        return;
    }
    Prefs& p = store();
    const std::string& key = w[2];
    auto it = p.table().find(key);
    const bool stored = it != p.table().end();
    // Worded before anything is written, so the message shows the value that was found.
    const std::string left = !stored ? "no \"" + key + "\""
                                     : "\"" + key + "\" " + (it->second.isFloat ? nr::format("{}", it->second.f)
                                                                                : nr::format("{}", it->second.i));
    try {
        // The key is argument 0 and the value argument 1, as in the commands' own handlers.
        const Args a{w, 2};
        if (setInt) {
            const long long want = a.integer(1, INT_MIN, INT_MAX);
            // The kind must match as well: for "set-int KEY 3" a stored float of 3 fails.
            stored && !it->second.isFloat && it->second.i == want
                ? pass()
                : fail(l, "the story so far left " + left + "; this stretch assumes " + w[3]);
        } else if (!setFloat) {
            // A delete in the set-up means that the stretch expects the key to be absent, so
            // nothing is removed here.
            stored ? fail(l, "the story so far left " + left + "; this stretch assumes none") : pass();
        } else {
            const float want = float(a.number(1, -FLT_MAX, FLT_MAX));
            if (!stored) {
                fail(l, "the story so far saved no \"" + key + "\"");
                // Nothing is written in this case: a made-up value would hide that an earlier
                // stretch never saved one.
                return;
            }
            out_ << label_ << ":" << l.number << ": " << key << " " << w[3] << " replaces what the story so far left ("
                 << (it->second.isFloat ? it->second.f : float(it->second.i)) << ")\n";
            p.setFloat(key, want);
            storeEdited();
        }
    } catch (const BadArgument& e) {
        // This can run outside exec's own catch, so a bad number is turned into the line's failure
        // here.
        fail(l, e.why);
    }
}

// [SECTION] dispatch -------------------------------------------------------------------------------
bool ScenarioRunner::exec(const Line& l) {
    const auto& w = l.words;
    auto find = [](const std::string& name) -> const Command* {
        for (const Command& c : commands())
            if (name == c.name) return &c;
        return nullptr;
    };
    // Two-word names are tried first. "expect scene House" is found as "expect scene" with its
    // arguments from word 2; "start House" is no command's name, so "start" is found below with
    // its arguments from word 1.
    const Command* cmd = w.size() > 1 ? find(w[0] + " " + w[1]) : nullptr;
    size_t first = 2;
    if (!cmd) {
        cmd = find(w[0]);
        first = 1;
    }
    if (!cmd) {
        if (w[0] == "expect" || w[0] == "prefs") {
            std::string all;
            // For a group word alone, or with an unknown second word, the usage of each command in
            // that group is collected from the table.
            for (const Command& c : commands())
                if (std::string(c.name).rfind(w[0] + " ", 0) == 0) all += std::string(all.empty() ? "" : " | ") + c.usage;
            fail(l, w.size() > 1 ? "unknown " + w[0] + " command \"" + w[1] + "\"; usage: " + all : "usage: " + all);
        } else {
            fail(l, "unknown command \"" + w[0] + "\"");
        }
        // A mistyped line is counted, but the script goes on, so one run can show several
        // mistakes.
        return true;
    }
    size_t n = w.size() - first;
    if (n < size_t(cmd->minArgs) || n > size_t(cmd->maxArgs)) {
        fail(l, std::string("usage: ") + cmd->usage);
        return true;
    }
    if (cmd->needsGame && (!engine_ || !engine_->scene())) {
        fail(l, "the game is not running (use start first)");
        return true;
    }
    try {
        // The arguments only refer to the line's words, so a handler must not keep them after it
        // returns.
        return cmd->run(*this, l, Args{w, first});
    } catch (const BadArgument& e) {
        fail(l, e.why + "; usage: " + cmd->usage);
        return true;
    }
}

ScenarioResult ScenarioRunner::runText(const std::string& text, const std::string& label) {
    label_ = label;
    // The result starts afresh but the folder for includes does not: runFile sets it before coming
    // here.
    result_ = {};
    stopped_ = false;
    ScriptText script = readScript(text, label);
    if (!script.ok()) {
        for (const std::string& e : script.errors) out_ << e << "\n";
        result_.parseError = true;
        result_.failed++;
        return result_;
    }
    for (auto& l : script.lines) {
        if (!exec(l)) {
            out_ << label << ":" << l.number << ": stopped here\n";
            break;
        }
    }
    // Also reached after a stop. It must come before the result is returned, since the last save
    // may still set `saveFailed`.
    shutdown();
    return result_;
}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
    dir_ = fs::path(path).parent_path().string();
    std::error_code ec;
    // The main script is entered here, so a script that includes itself is caught at the first
    // level.
    including_ = {fs::weakly_canonical(fs::path(path), ec).string()};
    std::string text, why;
    if (!readWholeFile(path, kMaxScriptBytes, text, why)) {
        out_ << path << ": cannot read the script: " << why << "\n";
        // A file that cannot be read counts as a parse error with one failure, so the caller needs
        // no separate case for it.
        ScenarioResult r;
        r.parseError = true;
        r.failed = 1;
        return r;
    }
    return runText(text, path);
}

}  // namespace nr
