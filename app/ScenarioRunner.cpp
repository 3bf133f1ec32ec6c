#include "app/ScenarioRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace fs = std::filesystem;

static constexpr size_t kMaxScriptBytes = 4u << 20;
static constexpr size_t kMaxLineWords = 64;
// One command runs at most this many frames (over 9 hours of game at 60 frames a second), so a
// mistyped count cannot hang a test run.
static constexpr long long kMaxFramesPerCommand = 2000000;

ScenarioRunner::ScenarioRunner(RunnerOptions opt, std::ostream& out) : opt_(std::move(opt)), out_(out) {
    if (opt_.prefsPath.empty()) {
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
    shutdown();
    if (!tempPrefs_.empty()) {
        std::error_code ec;
        fs::remove(tempPrefs_, ec);
        fs::remove(tempPrefs_ + ".lock", ec);
    }
}

// [SECTION] parsing --------------------------------------------------------------------------------
bool ScenarioRunner::parse(const std::string& text, std::vector<Line>& out) {
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    bool ok = true;
    while (std::getline(in, raw)) {
        ++n;
        Line l{n, {}};
        std::string cur;
        bool quoted = false, inWord = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (quoted) {
                if (c == '"') quoted = false;
                else if (c == '\\' && i + 1 < raw.size()) cur += raw[++i];
                else cur += c;
                continue;
            }
            if (c == '#') break;
            if (c == '"') { quoted = true; inWord = true; continue; }
            if (c == ' ' || c == '\t' || c == '\r') {
                if (inWord) { l.words.push_back(cur); cur.clear(); inWord = false; }
                continue;
            }
            cur += c;
            inWord = true;
        }
        if (quoted) {
            out_ << label_ << ":" << n << ": a quoted text is not closed\n";
            ok = false;
            continue;
        }
        if (inWord) l.words.push_back(cur);
        if (l.words.size() > kMaxLineWords) {
            out_ << label_ << ":" << n << ": too many words on one line\n";
            ok = false;
            continue;
        }
        if (!l.words.empty()) out.push_back(std::move(l));
    }
    return ok;
}

// [SECTION] running --------------------------------------------------------------------------------
void ScenarioRunner::fail(const Line& l, const std::string& what) {
    ++result_.failed;
    std::string cmd;
    for (auto& w : l.words) cmd += (cmd.empty() ? "" : " ") + w;
    out_ << label_ << ":" << l.number << ": FAILED: " << cmd << "\n    " << what << "\n";
}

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
    if (!engine_->persist()) result_.saveFailed = true;
    engine_.reset();
}

void ScenarioRunner::launch(const std::string& scene) {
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
    engine_ = std::make_unique<Engine>(cfg);
    lastSceneChanges_ = 0;
    if (!engine_->openScene(scene)) {
        out_ << label_ << ": the game could not open its first scene \"" << scene << "\"\n";
        ++result_.failed;
        stopped_ = true;
        return;
    }
    result_.road.push_back(scene);
    lastSceneChanges_ = engine_->sceneChanges();
    if (opt_.printRoad) out_ << "  scene: " << scene << "\n";
}

void ScenarioRunner::runFrame() {
    if (!engine_ || engine_->quitRequested()) return;
    engine_->frame(opt_.dt);
    if (opt_.afterFrame) opt_.afterFrame(*engine_);
    if (engine_->sceneChanges() != lastSceneChanges_) {
        lastSceneChanges_ = engine_->sceneChanges();
        const std::string& n = engine_->scene()->name();
        result_.road.push_back(n);
        if (opt_.printRoad)
            out_ << "  scene: " << n << "  (at " << engine_->time().time << " s)\n";
    }
}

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
    return f ? f->read(engine_->sharedSlot(info)) : Value{};
}

static bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == 0 && std::isfinite(out);
}

static bool parseFlag(const std::string& s, bool& out) {
    if (s == "yes" || s == "on" || s == "true") { out = true; return true; }
    if (s == "no" || s == "off" || s == "false") { out = false; return true; }
    return false;
}

static bool compareValue(const Value& got, const std::string& want, double tol, std::string& gotText) {
    gotText = got.toText();
    switch (got.kind) {
        case Value::Kind::Bool: { bool b; return parseFlag(want, b) && b == got.b; }
        case Value::Kind::Int: { double d; return parseNumber(want, d) && d == double(got.i); }
        case Value::Kind::Float: { double d; return parseNumber(want, d) && std::fabs(d - got.f) <= tol; }
        case Value::Kind::Vector: {
            Value w = Value::parse(want);
            if (w.kind != Value::Kind::Vector) return false;
            return std::fabs(w.v.x - got.v.x) <= tol && std::fabs(w.v.y - got.v.y) <= tol && std::fabs(w.v.z - got.v.z) <= tol;
        }
        case Value::Kind::Object:
            gotText = got.obj ? got.obj->path() : "none";
            return gotText == want || (got.obj && got.obj->name() == want);
        default: return gotText == want;
    }
}

bool ScenarioRunner::exec(const Line& l) {
    const auto& w = l.words;
    const std::string& c = w[0];
    auto need = [&](size_t n, const char* usage) {
        if (w.size() - 1 >= n) return true;
        fail(l, std::string("usage: ") + usage);
        return false;
    };
    auto needEngine = [&]() {
        if (engine_) return true;
        fail(l, "the game is not running (use start first)");
        return false;
    };

    if (c == "prefs") {
        if (!need(1, "prefs clear | set-int KEY N | set-float KEY X | delete KEY")) return true;
        Prefs& p = store();
        const std::string& sub = w[1];
        double d;
        if (sub == "clear") p.clear();
        else if (sub == "set-int" && w.size() == 4 && parseNumber(w[3], d)) p.setInt(w[2], int(d));
        else if (sub == "set-float" && w.size() == 4 && parseNumber(w[3], d)) p.setFloat(w[2], float(d));
        else if (sub == "delete" && w.size() == 3) p.remove(w[2]);
        else { fail(l, "usage: prefs clear | set-int KEY N | set-float KEY X | delete KEY"); return true; }
        if (!engine_) p.save();
        return true;
    }
    if (c == "start") {
        launch(w.size() > 1 ? w[1] : "Start");
        return !stopped_;
    }
    if (c == "advance") {
        double s;
        if (!need(1, "advance SECONDS") || !needEngine()) return true;
        if (!parseNumber(w[1], s) || s < 0) { fail(l, "advance takes seconds"); return true; }
        if (s / opt_.dt / std::max(engine_->time().timeScale, 1e-6f) > double(kMaxFramesPerCommand)) {
            fail(l, "that is more than 2000000 frames; split it or raise --dt");
            return true;
        }
        if (engine_->time().timeScale <= 0) { fail(l, "time scale is 0: scaled time never advances (use frames N)"); return true; }
        double target = engine_->time().time + s;
        long long guard = 0;
        while (engine_->time().time + 1e-7 < target && !engine_->quitRequested() && guard++ < kMaxFramesPerCommand) runFrame();
        return true;
    }
    if (c == "frames") {
        double n;
        if (!need(1, "frames N") || !needEngine()) return true;
        if (!parseNumber(w[1], n) || n < 0) { fail(l, "frames takes a count"); return true; }
        if (n > double(kMaxFramesPerCommand)) { fail(l, "that is more than 2000000 frames; split it"); return true; }
        for (long long i = 0; i < (long long)n; ++i) runFrame();
        return true;
    }
    if (c == "until-scene") {
        if (!need(1, "until-scene NAME [SECONDS]") || !needEngine()) return true;
        double limit = 120;
        if (w.size() > 2 && !parseNumber(w[2], limit)) { fail(l, "until-scene NAME [SECONDS]"); return true; }
        limit = std::min(limit, double(kMaxFramesPerCommand) * opt_.dt);
        double start = engine_->time().unscaledTime;
        while (engine_->scene()->name() != w[1]) {
            if (engine_->time().unscaledTime - start > limit + 1e-6 || engine_->quitRequested()) {
                fail(l, "still in scene \"" + engine_->scene()->name() + "\" after " + nr::format("{}", limit) + " s");
                return false;  // what follows assumes that scene
            }
            runFrame();
        }
        pass();
        return true;
    }
    if (c == "tap") {
        if (!need(1, "tap TARGET") || !needEngine()) return true;
        if (Object* o = target(l, w[1])) engine_->queueTap(o);
        return true;
    }
    if (c == "call" || c == "send") {
        if (!need(2, "call|send TARGET OP [ARG]") || !needEngine()) return true;
        Object* o = target(l, w[1]);
        if (!o) return true;
        Value arg = w.size() > 3 ? Value::parse(w[3]) : Value{};
        int ran = sendMessage(o, w[2], arg);
        if (c == "call" && ran == 0) fail(l, "no component on \"" + o->path() + "\" has an operation \"" + w[2] + "\"");
        return true;
    }
    if (c == "key-down" || c == "key-up" || c == "key-press") {
        if (!need(1, "key-down|key-up|key-press KEY") || !needEngine()) return true;
        int code = Input::codeOf(w[1]);
        double n;
        if (code < 0 && parseNumber(w[1], n)) code = int(n);
        if (code < 0) { fail(l, "no key is named \"" + w[1] + "\""); return true; }
        if (c == "key-down") engine_->input().keyEvent(code, true);
        else if (c == "key-up") engine_->input().keyEvent(code, false);
        else { engine_->input().keyEvent(code, true); engine_->input().keyEvent(code, false); }
        return true;
    }
    if (c == "set-active") {
        bool on;
        if (!need(2, "set-active TARGET on|off") || !needEngine()) return true;
        if (!parseFlag(w[2], on)) { fail(l, "set-active TARGET on|off"); return true; }
        if (Object* o = target(l, w[1])) o->setActive(on);
        return true;
    }
    if (c == "move") {
        double x, y, z;
        if (!need(4, "move TARGET X Y Z") || !needEngine()) return true;
        if (!parseNumber(w[2], x) || !parseNumber(w[3], y) || !parseNumber(w[4], z)) { fail(l, "move TARGET X Y Z"); return true; }
        if (Object* o = target(l, w[1])) o->setPosition({float(x), float(y), float(z)});
        return true;
    }
    if (c == "timescale") {
        double x;
        if (!need(1, "timescale X") || !needEngine()) return true;
        if (!parseNumber(w[1], x) || x < 0) { fail(l, "timescale takes a number >= 0"); return true; }
        engine_->time().timeScale = float(x);
        return true;
    }
    if (c == "display") {
        double x, y;
        if (!need(2, "display W H") || !needEngine()) return true;
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y) || x < 1 || y < 1) { fail(l, "display W H"); return true; }
        engine_->setDisplay(int(x), int(y));
        return true;
    }
    if (c == "background") {
        if (!needEngine()) return true;
        engine_->suspend();  // as the platform reports a call, the home button or a lost focus
        return true;
    }
    if (c == "dump") {
        if (!engine_) { out_ << "(not running)\n" << store().toText(); return true; }
        out_ << "scene \"" << engine_->scene()->name() << "\" at " << engine_->time().time << " s\n";
        engine_->scene()->forEachObject([&](Object& o) {
            int depth = 0;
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
        return true;
    }
    if (c == "expect") {
        if (!need(1, "expect WHAT ...")) return true;
        const std::string& what = w[1];
        if (what == "pref" || what == "no-pref") {
            if (!need(2, "expect pref KEY VALUE | expect no-pref KEY")) return true;
            Prefs& p = store();
            if (what == "no-pref") {
                if (p.has(w[2])) fail(l, "\"" + w[2] + "\" is stored");
                else pass();
                return true;
            }
            if (!need(3, "expect pref KEY VALUE")) return true;
            double want;
            if (!parseNumber(w[3], want)) { fail(l, "expect pref KEY NUMBER"); return true; }
            auto it = p.table().find(w[2]);
            double got = it == p.table().end() ? 0 : (it->second.isFloat ? it->second.f : it->second.i);
            bool isInt = it == p.table().end() || !it->second.isFloat;
            bool ok = isInt ? got == want : std::fabs(got - want) <= 1e-4;
            if (ok) pass();
            else fail(l, "\"" + w[2] + "\" reads " + nr::format("{}", got) + (it == p.table().end() ? " (absent)" : ""));
            return true;
        }
        if (!needEngine()) return true;
        if (what == "scene") {
            if (!need(2, "expect scene NAME")) return true;
            if (engine_->scene()->name() == w[2]) pass();
            else fail(l, "the scene is \"" + engine_->scene()->name() + "\"");
        } else if (what == "active") {
            bool want;
            if (!need(3, "expect active TARGET yes|no") || !parseFlag(w[3], want)) return true;
            if (Object* o = target(l, w[2])) {
                if (o->activeInHierarchy() == want) pass();
                else fail(l, "\"" + o->path() + "\" is " + (o->activeInHierarchy() ? "active" : "inactive"));
            }
        } else if (what == "field") {
            if (!need(4, "expect field TARGET Type.field VALUE [TOLERANCE]")) return true;
            Object* o = target(l, w[2]);
            if (!o) return true;
            size_t dot = w[3].find('.');
            if (dot == std::string::npos) { fail(l, "write the field as Type.field"); return true; }
            std::string tn = w[3].substr(0, dot), fn = w[3].substr(dot + 1);
            const TypeInfo* t = Registry::get().find(tn);
            if (!t) { fail(l, "no type is named \"" + tn + "\""); return true; }
            Component* comp = o->get(*t);
            if (!comp) { fail(l, "\"" + o->path() + "\" has no " + tn); return true; }
            Value v;
            if (!readField(*comp, fn, v)) { fail(l, tn + " has no field \"" + fn + "\""); return true; }
            double tol = 1e-4;
            if (w.size() > 5 && !parseNumber(w[5], tol)) { fail(l, "the tolerance is a number"); return true; }
            std::string got;
            if (compareValue(v, w[4], tol, got)) pass();
            else fail(l, tn + "." + fn + " is " + got);
        } else if (what == "fader") {
            double a, tol = 1e-4;
            if (!need(2, "expect fader ALPHA [TOLERANCE]") || !parseNumber(w[2], a)) return true;
            if (w.size() > 3 && !parseNumber(w[3], tol)) return true;
            float alpha = sharedValue("fader", "alpha").f;
            if (std::fabs(alpha - a) <= tol) pass();
            else fail(l, nr::format("the fader's alpha is {}", alpha));
        } else if (what == "log") {
            if (!need(2, "expect log TEXT")) return true;
            if (log().contains(w[2])) pass();
            else fail(l, "no log line holds \"" + w[2] + "\"");
        } else if (what == "quality") {
            double q;
            if (!need(2, "expect quality N") || !parseNumber(w[2], q)) return true;
            if (engine_->render().qualityLevel == int(q)) pass();
            else fail(l, nr::format("the quality level is {}", engine_->render().qualityLevel));
        } else if (what == "resolution") {
            double x, y;
            if (!need(3, "expect resolution W H") || !parseNumber(w[2], x) || !parseNumber(w[3], y)) return true;
            auto& r = engine_->render();
            if (r.renderWidth == int(x) && r.renderHeight == int(y)) pass();
            else fail(l, nr::format("the rendering resolution is {}x{}", r.renderWidth, r.renderHeight));
        } else if (what == "quit") {
            if (engine_->quitRequested()) pass();
            else fail(l, "the game has not quit");
        } else {
            fail(l, "unknown expectation \"" + what + "\"");
        }
        return true;
    }
    fail(l, "unknown command \"" + c + "\"");
    return true;
}

ScenarioResult ScenarioRunner::runText(const std::string& text, const std::string& label) {
    label_ = label;
    result_ = {};
    stopped_ = false;
    std::vector<Line> lines;
    if (text.size() > kMaxScriptBytes || !parse(text, lines)) {
        if (text.size() > kMaxScriptBytes) out_ << label << ": the script is larger than 4 MiB\n";
        result_.parseError = true;
        result_.failed++;
        return result_;
    }
    for (auto& l : lines) {
        if (!exec(l)) {
            out_ << label << ":" << l.number << ": stopped here\n";
            break;
        }
    }
    shutdown();
    return result_;
}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
    std::string text, why;
    if (!readWholeFile(path, kMaxScriptBytes, text, why)) {
        out_ << path << ": cannot read the script: " << why << "\n";
        ScenarioResult r;
        r.parseError = true;
        r.failed = 1;
        return r;
    }
    return runText(text, path);
}

}  // namespace nr
