#pragma once
// The animation state machine: named parameters (float, int, bool, trigger), states that each play
// a clip, and transitions with conditions, all from data (data/animators/*.json, format in
// docs/clip-format.md). AnimatorController is the shared, read-only description; AnimatorMachine is
// one object's running copy, driving its own clip player.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"

namespace nr {

enum class ParamType { Float, Int, Bool, Trigger };

struct AnimatorParam {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEquals };
    int param = -1;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;     // in lengths of the source state's clip
    float duration = 0.1f;  // cross-fade, seconds
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;        // clip asset name; empty for a state that animates nothing
    float speed = 1;
    int speedParam = -1;     // a float parameter multiplying speed, or -1
    WrapMode wrap = WrapMode::Default;  // Default: the clip's own; a clip that does not repeat holds its end
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParam> params;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int paramIndex(std::string_view n) const;
    int stateIndex(std::string_view n) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// The asset scene data names ("Hound" is animators/Hound.json).
class AnimatorAsset : public Asset {
public:
    static constexpr const char* kKind = "animator";
    AnimatorControllerPtr controller;
};

std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view text, const std::string& source,
                                                            std::string& error);
std::shared_ptr<AnimatorController> loadAnimatorControllerFile(const std::string& path, std::string& error);

class AnimatorMachine {
public:
    using ClipLookup = std::function<AnimationClipPtr(const std::string& clipName)>;

    // Binds the controller's clips through `lookup`; states whose clip is not found animate nothing
    // and their names are listed by missingClips().
    void setController(AnimatorControllerPtr controller, const ClipLookup& lookup);
    const AnimatorController* controller() const { return controller_.get(); }
    const std::vector<std::string>& missingClips() const { return missing_; }

    // Each returns false when no parameter of that name and kind exists.
    bool setFloat(std::string_view name, float v);
    bool setInteger(std::string_view name, int v);
    bool setBool(std::string_view name, bool v);
    bool setTrigger(std::string_view name);
    bool resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;  // bools and triggers
    bool hasParameter(std::string_view name) const;

    // Jumps to a state by name at once (no cross-fade).
    bool play(std::string_view stateName, float fade = 0);
    // Runs one frame: takes at most one transition, then moves the clips on.
    void advance(float dt);
    void reset();  // back to the default state with the parameters' defaults

    const std::string& currentStateName() const;
    int currentState() const { return current_; }
    float stateTime() const { return stateTime_; }
    float normalizedTime() const;
    bool inTransition() const { return fadeLeft_ > 0; }
    AnimationPlayer& player() { return player_; }
    const AnimationPlayer& player() const { return player_; }

private:
    AnimatorControllerPtr controller_;
    AnimationPlayer player_;
    std::vector<float> values_;
    std::vector<std::string> missing_;
    std::vector<AnimationClipPtr> stateClips_;
    int current_ = -1;
    float stateTime_ = 0;
    float fadeLeft_ = 0;

    int param(std::string_view name, ParamType type) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void enter(int state, float fade);
    void applySpeed();
};

}  // namespace nr
