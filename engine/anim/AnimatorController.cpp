/*
 * Turns a JSON description of a state machine into a checked controller, then runs such a
 * controller on top of an AnimationPlayer. Parsing resolves names to list positions, so the
 * running machine mostly works with indices: a parameter's position in the controller is also its
 * position in values_. Setting a controller adds one player clip per state and resets the machine.
 * From then on setters only change values_, and advance() reads them to pick at most one
 * transition, enters its target, updates the speed and moves the player's time. An asset kind
 * registered at the end connects file loading to the asset system.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <nlohmann/json.hpp>

namespace nr {

using nlohmann::json;

// Scans the list and returns the position, or -1 when the name is absent. The parser relies on -1
// to detect duplicates and unknown names, and the machine uses the same position to index values_.
int AnimatorController::paramIndex(std::string_view n) const {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return int(i);
    return -1;
}

// The position returned here is what transitions and current_ hold, and setController fills
// stateClips_ in the same order. Reordering states after parsing would make the stored indices
// point at the wrong entries.
int AnimatorController::stateIndex(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

// [SECTION] parsing

namespace {

constexpr std::size_t kMaxControllerBytes = 1u << 20;
// Caps the parameter, state and transition lists separately. Duplicate checks scan the entries
// already accepted, so 512 names cost at most 0 + 1 + ... + 511 = 130,816 comparisons.
constexpr std::size_t kMaxItems = 512;

// Builds the error text and returns a null pointer, so a parse step can report and leave with a
// single return. A bad third state gives "hero.json: states[2].name: needs a name". It holds
// references, so the source and error strings must outlive it.
struct Fail {
    const std::string& source;
    std::string& error;
    std::nullptr_t operator()(const std::string& where, const std::string& why) {
        error = concat(source, ": ", where, ": ", why);
        return nullptr;
    }
};

// Leaves out untouched on failure, so a default already stored there survives. The range is tested
// on the double, before narrowing: 1e9 passes, 1e300 is refused instead of overflowing a float.
bool finite(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = float(d);
    return true;
}

// Asks contains() first because operator[] on a const json object requires the key to exist.
// Accepts 1 to 256 bytes. An empty or overlong string is still written to out although the result
// is false, so callers must test the result and not the string.
bool text(const json& o, const char* key, std::string& out) {
    if (!o.contains(key) || !o[key].is_string()) return false;
    out = o[key].get<std::string>();
    return !out.empty() && out.size() <= 256;
}

}  // namespace

// Parameters are read first, then states, then transitions, because each section looks up names
// from the ones before it: a state's speedParameter needs the parameters, a transition needs both.
// The first problem ends the parse with a null result, so no half-built controller reaches the
// caller. On success error is not written.
std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view src, const std::string& source,
                                                            std::string& error) {
    Fail fail{source, error};
    if (src.size() > kMaxControllerBytes) return fail("file", "larger than 1 MiB");
    // The last argument turns off exceptions, so malformed text yields a discarded value that is
    // tested next. Later code checks the type of a value before converting it, which keeps those
    // conversions from throwing too.
    json j = json::parse(src.begin(), src.end(), nullptr, false);
    if (j.is_discarded()) return fail("file", "not valid JSON");
    if (!j.is_object()) return fail("file", "a state machine is a JSON object");
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("name") && j["name"].is_string()) c->name = j["name"].get<std::string>();

    if (j.contains("parameters")) {
        const json& ps = j["parameters"];
        if (!ps.is_array() || ps.size() > kMaxItems) return fail("parameters", "must be a list (at most 512)");
        for (std::size_t i = 0; i < ps.size(); ++i) {
            const std::string w = concat("parameters[", i, "]");
            const json& p = ps[i];
            if (!p.is_object()) return fail(w, "a parameter is an object");
            AnimatorParam ap;
            if (!text(p, "name", ap.name)) return fail(w + ".name", "needs a name");
            // The parameter is appended only at the end of the loop body, so this lookup sees
            // earlier entries and not the one being read.
            if (c->paramIndex(ap.name) >= 0) return fail(w + ".name", concat("'", ap.name, "' is declared twice"));
            std::string type;
            if (!text(p, "type", type)) return fail(w + ".type", "one of float, int, bool, trigger");
            struct T { const char* n; ParamType t; };
            static constexpr T types[] = {{"float", ParamType::Float}, {"int", ParamType::Int},
                                          {"bool", ParamType::Bool}, {"trigger", ParamType::Trigger}};
            auto it = std::find_if(std::begin(types), std::end(types), [&](const T& t) { return type == t.n; });
            if (it == std::end(types)) return fail(w + ".type", concat("'", type, "' is not float, int, bool or trigger"));
            ap.type = it->t;
            if (p.contains("default")) {
                const json& d = p["default"];
                // Defaults are held as floats whatever the type. true becomes 1, an Int default of
                // 2.5 rounds to 3, and a Bool or Trigger default of 0.2 becomes 1. A trigger with
                // a nonzero default therefore starts out set.
                if (d.is_boolean()) ap.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (!finite(d, ap.defaultValue)) return fail(w + ".default", "must be a number or true/false");
                if (ap.type == ParamType::Int) ap.defaultValue = std::round(ap.defaultValue);
                if (ap.type == ParamType::Bool || ap.type == ParamType::Trigger) ap.defaultValue = ap.defaultValue != 0 ? 1.0f : 0.0f;
            }
            c->params.push_back(std::move(ap));
        }
    }

    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty() || j["states"].size() > kMaxItems)
        return fail("states", "needs a list of at least one state (at most 512)");
    for (std::size_t i = 0; i < j["states"].size(); ++i) {
        const std::string w = concat("states[", i, "]");
        const json& s = j["states"][i];
        if (!s.is_object()) return fail(w, "a state is an object");
        AnimatorStateDef st;
        if (!text(s, "name", st.name)) return fail(w + ".name", "needs a name");
        if (c->stateIndex(st.name) >= 0) return fail(w + ".name", concat("'", st.name, "' is declared twice"));
        // A clip is optional and may be an empty string, which is why text() is not used here.
        // Whether a named clip exists is not known yet; setController finds that out.
        if (s.contains("clip")) {
            if (!s["clip"].is_string()) return fail(w + ".clip", "must be a clip name");
            st.clip = s["clip"].get<std::string>();
        }
        if (s.contains("speed") && !finite(s["speed"], st.speed)) return fail(w + ".speed", "must be a number");
        if (s.contains("speedParameter")) {
            std::string pn;
            if (!text(s, "speedParameter", pn)) return fail(w + ".speedParameter", "must name a float parameter");
            st.speedParam = c->paramIndex(pn);
            if (st.speedParam < 0 || c->params[st.speedParam].type != ParamType::Float)
                return fail(w + ".speedParameter", concat("'", pn, "' is not a float parameter"));
        }
        if (s.contains("wrap")) {
            if (!s["wrap"].is_string() || !parseWrapMode(s["wrap"].get<std::string>(), st.wrap))
                return fail(w + ".wrap", "one of default, once, loop, pingpong, clampforever");
        }
        c->states.push_back(std::move(st));
    }
    if (j.contains("defaultState")) {
        // The index is assigned inside the test, so a failed lookup leaves -1 in defaultState, but
        // the controller is then dropped with the error.
        std::string d;
        if (!text(j, "defaultState", d) || (c->defaultState = c->stateIndex(d)) < 0)
            return fail("defaultState", "must name one of the states");
    }

    if (j.contains("transitions")) {
        const json& ts = j["transitions"];
        if (!ts.is_array() || ts.size() > kMaxItems) return fail("transitions", "must be a list (at most 512)");
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const std::string w = concat("transitions[", i, "]");
            const json& t = ts[i];
            if (!t.is_object()) return fail(w, "a transition is an object");
            AnimatorTransition tr;
            std::string from, to;
            if (!text(t, "from", from)) return fail(w + ".from", "needs a state name or \"any\"");
            // The word "any" is tested before the state names, and -1 marks it. A failed lookup
            // also gives -1, so that case must return an error or it would pass for an any-state
            // transition.
            if (from == "any") tr.from = -1;
            else if ((tr.from = c->stateIndex(from)) < 0) return fail(w + ".from", concat("no state '", from, "'"));
            if (!text(t, "to", to) || (tr.to = c->stateIndex(to)) < 0) return fail(w + ".to", concat("no state '", to, "'"));
            // Measured in clip lengths, not seconds, since conditionsHold compares it with
            // normalizedTime: 0.9 means 90% of the first pass and 2 means after two loops. The
            // duration below is in seconds.
            if (t.contains("exitTime")) {
                if (!finite(t["exitTime"], tr.exitTime) || tr.exitTime < 0) return fail(w + ".exitTime", "needs a number, 0 or more");
                tr.hasExitTime = true;
            }
            if (t.contains("duration") && (!finite(t["duration"], tr.duration) || tr.duration < 0))
                return fail(w + ".duration", "needs seconds, 0 or more");
            if (t.contains("canTransitionToSelf")) {
                if (!t["canTransitionToSelf"].is_boolean()) return fail(w + ".canTransitionToSelf", "true or false");
                tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
            }
            if (t.contains("conditions")) {
                const json& cs = t["conditions"];
                if (!cs.is_array() || cs.size() > 32) return fail(w + ".conditions", "must be a list (at most 32)");
                for (std::size_t k = 0; k < cs.size(); ++k) {
                    const std::string cw = concat(w, ".conditions[", k, "]");
                    const json& cj = cs[k];
                    if (!cj.is_object()) return fail(cw, "a condition is an object");
                    AnimatorCondition cond;
                    std::string pn, mode;
                    if (!text(cj, "parameter", pn) || (cond.param = c->paramIndex(pn)) < 0)
                        return fail(cw + ".parameter", concat("no parameter '", pn, "'"));
                    const ParamType pt = c->params[cond.param].type;
                    if (!text(cj, "mode", mode)) {
                        // A Bool or Trigger condition may leave out its mode and means "if".
                        // Number parameters have no such fallback; the empty string also clears an
                        // overlong mode that text() may have left behind, so the error is raised.
                        mode = (pt == ParamType::Bool || pt == ParamType::Trigger) ? "if" : "";
                        if (mode.empty()) return fail(cw + ".mode", "one of if, ifNot, greater, less, equals, notEquals");
                    }
                    struct M { const char* n; AnimatorCondition::Mode m; bool numeric; };
                    static constexpr M modes[] = {
                        {"if", AnimatorCondition::Mode::If, false}, {"ifNot", AnimatorCondition::Mode::IfNot, false},
                        {"greater", AnimatorCondition::Mode::Greater, true}, {"less", AnimatorCondition::Mode::Less, true},
                        {"equals", AnimatorCondition::Mode::Equals, true}, {"notEquals", AnimatorCondition::Mode::NotEquals, true}};
                    auto it = std::find_if(std::begin(modes), std::end(modes), [&](const M& m) { return mode == m.n; });
                    if (it == std::end(modes)) return fail(cw + ".mode", concat("'", mode, "' is not if, ifNot, greater, less, equals or notEquals"));
                    const bool numericParam = pt == ParamType::Float || pt == ParamType::Int;
                    // Number modes go with Float and Int, the other two with Bool and Trigger.
                    // Later evaluation compares values without looking at the type, so a mismatch
                    // has to be caught here.
                    if (it->numeric != numericParam)
                        return fail(cw + ".mode", concat("'", mode, "' does not apply to parameter '", pn, "'"));
                    // ifNot passes the check above for a trigger, as both are non-numeric, so it
                    // needs this test of its own.
                    if (pt == ParamType::Trigger && it->m == AnimatorCondition::Mode::IfNot)
                        return fail(cw + ".mode", "a trigger is only tested with if");
                    cond.mode = it->m;
                    if (it->numeric && (!cj.contains("value") || !finite(cj["value"], cond.threshold)))
                        return fail(cw + ".value", "needs a number");
                    tr.conditions.push_back(cond);
                }
            }
            // An empty condition list counts as satisfied in conditionsHold, so without an exit
            // time nothing would hold the transition back.
            if (tr.conditions.empty() && !tr.hasExitTime)
                return fail(w, "needs conditions or an exitTime, or it would fire every frame");
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

// Reading stops once the buffer exceeds the size limit, and the parser then refuses it with its
// own message. A 3 MiB file read in full chunks stops after 65 of them, at 1,064,960 bytes.
std::shared_ptr<AnimatorController> loadAnimatorControllerFile(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = concat(path, ": cannot open");
        return nullptr;
    }
    std::string textBuf;
    char buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && textBuf.size() <= kMaxControllerBytes) textBuf.append(buf, n);
    std::fclose(f);
    auto c = parseAnimatorController(textBuf, path, error);
    if (c && c->name.empty()) {
        // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole path
        // is kept. "animators/hero.json" yields "hero".
        std::string base = path.substr(path.find_last_of("/\\") + 1);
        if (base.ends_with(".json")) base.resize(base.size() - 5);
        c->name = base;
    }
    return c;
}

// [SECTION] running

void AnimatorMachine::setController(AnimatorControllerPtr controller, const ClipLookup& lookup) {
    controller_ = std::move(controller);
    player_ = AnimationPlayer{};
    // Rebuilt for the new controller: missing_ collects the clip names that could not be found,
    // once for every state that uses them.
    missing_.clear();
    stateClips_.clear();
    current_ = -1;
    if (!controller_) return;
    for (const AnimatorStateDef& s : controller_->states) {
        AnimationClipPtr clip = s.clip.empty() || !lookup ? nullptr : lookup(s.clip);
        if (!clip) {
            if (!s.clip.empty()) missing_.push_back(s.clip);
            // A state without a usable clip still gets an empty one, so every state has an entry
            // in the player and stateClips_ stays aligned with the state list.
            auto empty = std::make_shared<AnimationClip>();
            empty->name = s.clip;
            clip = empty;
        }
        // Added under the state's name, not the clip's, so two states sharing a clip keep separate
        // times and speeds.
        player_.addClip(clip, s.name);
        // The state's wrap wins unless it is Default, then the clip's applies. A Once clip would
        // be stopped by the player at its end, leaving the current state with no pose.
        WrapMode w = s.wrap != WrapMode::Default ? s.wrap : clip->wrapMode;
        // A state whose clip does not repeat holds its last frame until a transition leaves it.
        if (w != WrapMode::Loop && w != WrapMode::PingPong) w = WrapMode::ClampForever;
        player_.setClipWrapMode(s.name, w);
        stateClips_.push_back(clip);
    }
    reset();
}

void AnimatorMachine::reset() {
    values_.clear();
    current_ = -1;
    fadeLeft_ = 0;
    stateTime_ = 0;
    player_.stop();
    if (!controller_) return;
    // Values must be filled before enter(), because entering a state applies its speed and may
    // read a parameter.
    for (const AnimatorParam& p : controller_->params) values_.push_back(p.defaultValue);
    enter(controller_->defaultState, 0);
}

// Gives -1 for a missing controller, an unknown name or a different type, so the setters can
// refuse and the getters return zero or false. Asking for an Int through setFloat fails instead of
// converting.
int AnimatorMachine::param(std::string_view name, ParamType type) const {
    if (!controller_) return -1;
    int i = controller_->paramIndex(name);
    return i >= 0 && controller_->params[i].type == type ? i : -1;
}

bool AnimatorMachine::hasParameter(std::string_view name) const { return controller_ && controller_->paramIndex(name) >= 0; }

bool AnimatorMachine::setFloat(std::string_view name, float v) {
    int i = param(name, ParamType::Float);
    // A NaN would make greater, less and equals fail while notEquals holds, so non-finite values
    // are refused and the old value stays.
    if (i < 0 || !std::isfinite(v)) return false;
    values_[i] = v;
    return true;
}

bool AnimatorMachine::setInteger(std::string_view name, int v) {
    int i = param(name, ParamType::Int);
    if (i < 0) return false;
    values_[i] = float(v);
    return true;
}

bool AnimatorMachine::setBool(std::string_view name, bool v) {
    int i = param(name, ParamType::Bool);
    if (i < 0) return false;
    values_[i] = v ? 1.0f : 0.0f;
    return true;
}

// The trigger stays set across steps until a transition that tests it is taken, resetTrigger is
// called, or the machine is reset.
bool AnimatorMachine::setTrigger(std::string_view name) {
    int i = param(name, ParamType::Trigger);
    if (i < 0) return false;
    values_[i] = 1;
    return true;
}

bool AnimatorMachine::resetTrigger(std::string_view name) {
    int i = param(name, ParamType::Trigger);
    if (i < 0) return false;
    values_[i] = 0;
    return true;
}

float AnimatorMachine::getFloat(std::string_view name) const {
    int i = param(name, ParamType::Float);
    return i < 0 ? 0.0f : values_[i];
}

int AnimatorMachine::getInteger(std::string_view name) const {
    int i = param(name, ParamType::Int);
    return i < 0 ? 0 : int(values_[i]);
}

bool AnimatorMachine::getBool(std::string_view name) const {
    int i = param(name, ParamType::Bool);
    // Falls back to triggers, which lets a caller see whether one is still waiting to be used.
    if (i < 0) i = param(name, ParamType::Trigger);
    return i >= 0 && values_[i] != 0;
}

const std::string& AnimatorMachine::currentStateName() const {
    // The function returns a reference, so the no-state case needs a string that outlives the
    // call.
    static const std::string none;
    return controller_ && current_ >= 0 ? controller_->states[current_].name : none;
}

// Uses the running time, which is not wrapped, so it passes 1 on looping clips: 3 seconds into a 2
// second clip gives 1.5.
float AnimatorMachine::normalizedTime() const {
    if (!controller_ || current_ < 0) return 0;
    const AnimationState* s = player_.state(controller_->states[current_].name);
    if (!s) return 0;
    // A state with nothing to play counts as finished.
    return s->length() > 0 ? s->time / s->length() : 1.0f;
}

// The exit time and all conditions must hold together. The source state is not checked here;
// advance() filters on it first. Equals and notEquals compare floats exactly.
bool AnimatorMachine::conditionsHold(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[c.param];
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If: ok = v != 0; break;
            case AnimatorCondition::Mode::IfNot: ok = v == 0; break;
            case AnimatorCondition::Mode::Greater: ok = v > c.threshold; break;
            case AnimatorCondition::Mode::Less: ok = v < c.threshold; break;
            case AnimatorCondition::Mode::Equals: ok = v == c.threshold; break;
            case AnimatorCondition::Mode::NotEquals: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// An index out of range changes nothing. StopAll makes the new state replace clips on every layer,
// not just its own.
void AnimatorMachine::enter(int state, float fade) {
    if (!controller_ || state < 0 || state >= int(controller_->states.size())) return;
    const std::string& name = controller_->states[state].name;
    current_ = state;
    stateTime_ = 0;
    fadeLeft_ = fade;
    // Entering a state always starts its clip from the beginning, even when re-entering it.
    if (fade > 0) {
        // crossFade continues a clip that already plays from where it is. That happens on
        // re-entry, or when the target is still fading out from an earlier transition, so it is
        // stopped first.
        if (player_.isPlaying(name)) player_.stop(name);
        player_.crossFade(name, fade, PlayMode::StopAll);
    } else {
        player_.play(name, PlayMode::StopAll);
    }
    applySpeed();
}

// Jumps straight to a state without testing transitions or clearing triggers, so a pending trigger
// can still act on the next advance().
bool AnimatorMachine::play(std::string_view stateName, float fade) {
    if (!controller_) return false;
    int s = controller_->stateIndex(stateName);
    if (s < 0) return false;
    enter(s, fade);
    return true;
}

// Multiplies the state's speed by its parameter, if it has one: 1.5 with a parameter of 2 plays at
// 3. Only the current state is updated; one that is fading out keeps the last speed it was given.
void AnimatorMachine::applySpeed() {
    if (!controller_ || current_ < 0) return;
    const AnimatorStateDef& s = controller_->states[current_];
    float speed = s.speed * (s.speedParam >= 0 ? values_[s.speedParam] : 1.0f);
    player_.setSpeed(s.name, speed);
}

// Transitions are judged before time moves, so an exit time reached during this step takes effect
// on the next one. A fade in progress does not hold back a new transition.
void AnimatorMachine::advance(float dt) {
    if (!controller_) return;
    if (current_ < 0) enter(controller_->defaultState, 0);
    // Any-state transitions are tried first, then the current state's, in the order written.
    const AnimatorTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != current_) continue;
            // Without this skip, an any-state transition on a Bool that stays true would restart
            // its own target every step. A transition that names the state as both source and
            // target is not subject to it.
            if (pass == 0 && t.to == current_ && !t.canTransitionToSelf) continue;
            if (conditionsHold(t)) { taken = &t; break; }
        }
    }
    if (taken) {
        // Only triggers tested by the taken transition are used up; others stay set for later
        // steps.
        for (const AnimatorCondition& c : taken->conditions)
            if (controller_->params[c.param].type == ParamType::Trigger) values_[c.param] = 0;
        enter(taken->to, taken->duration);
    }
    // Runs even when no transition was taken, so a changed speed parameter affects this very step.
    applySpeed();
    player_.advance(dt);
    stateTime_ += dt;
    fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
}

namespace {
// The global object below runs this constructor during static initialization, which registers the
// loader without an explicit call. A failed load returns null with err filled in by the parser or
// the file reader.
struct AnimatorKindRegistration {
    AnimatorKindRegistration() {
        Assets::get().registerKind({AnimatorAsset::kKind, "animators", {".json"},
            [](const std::string& path, const std::string&, std::string& err) -> std::shared_ptr<Asset> {
                auto c = loadAnimatorControllerFile(path, err);
                if (!c) return nullptr;
                auto a = std::make_shared<AnimatorAsset>();
                a->controller = std::move(c);
                return a;
            }});
    }
} gAnimatorKind;
}  // namespace

}  // namespace nr
