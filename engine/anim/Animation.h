#pragma once
// Animation components. `Animation` is the clip animation player on an object: named clips that
// play, cross-fade, queue and stop, whose transform tracks move the object and its children and
// whose events run operations by name on the object's behaviours. `Animator` is the animation
// state machine: parameters set by game code drive transitions between states that play clips.
// Both advance in frame step 7 by the frame's scaled time (or in the physics step, when
// `animatePhysics` is set), and sample their pose right after.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Object.h"

namespace nr {

// Writes a player's pose onto the objects its tracks name, bound once per target list.
class PoseWriter {
public:
    void apply(Object& root, AnimationPlayer& player);
    void reserve(size_t targets) { bound_.reserve(targets); }

private:
    std::vector<ObjectRef> bound_;
    uint32_t version_ = ~0u;
};

class Animation : public Component {
    NR_TYPE(Animation)
public:
    AssetRef<AnimClip> clip;                 // the default clip
    std::vector<AssetRef<AnimClip>> clips;   // every clip the player knows at start
    bool playAutomatically = true;           // plays the default clip when enabled
    std::string wrapMode = "default";        // for clips that leave theirs at default
    bool animatePhysics = false;
    // "alwaysAnimate", or "basedOnRenderers": while no camera can see the figure's skinned meshes
    // (off every world camera's view, or deeper in the fog than a pixel shows), time, fades and
    // events go on but the pose is not written; the first frame it can be seen again samples it.
    std::string cullingType = "alwaysAnimate";

    // By clip name (its state name on this player).
    bool play();
    bool play(std::string_view name);
    // Makes `c` the default clip (adding it if needed) and plays it from the start.
    bool play(const AssetRef<AnimClip>& c);
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    bool crossFadeQueued(std::string_view name, float fadeLength = 0.3f);
    bool playQueued(std::string_view name);
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const { return player_.isPlaying(); }
    bool isPlaying(std::string_view name) const { return player_.isPlaying(name); }
    float length(std::string_view name) const { return player_.length(name); }
    bool hasClip(std::string_view name) const { return player_.hasClip(name); }
    // The clip this player knows by `name` (to hand to another player), or null.
    AnimationClipPtr clipNamed(std::string_view name) const {
        const AnimationState* s = player_.state(name);
        return s ? s->clip : nullptr;
    }
    bool setSpeed(std::string_view name, float speed) { return player_.setSpeed(name, speed); }
    bool setLayer(std::string_view name, int layer) { return player_.setLayer(name, layer); }
    bool setClipWrapMode(std::string_view name, WrapMode mode) { return player_.setClipWrapMode(name, mode); }
    void setAllWrapModes(WrapMode mode);
    // Adds `c` under `newName` (its own name when empty).
    void addClip(const AssetRef<AnimClip>& c, std::string newName = {});
    void addClip(const AnimationClipPtr& c, std::string newName = {});
    // Adds each of `cs` under its own name unless a clip of that name is already there (a figure's
    // model bringing its clips), finding the figures once for the lot.
    void addClipsUnlessNamed(const std::vector<std::shared_ptr<AnimationClip>>& cs);
    // Makes `c` ready to be played by asset (play(AssetRef)) without allocating then: the clip set
    // is built and c's targets are resolved now. Done as the scene opens for every clip a component
    // of the scene names next to this object (see AnimationSystem).
    void prepare(const AnimationClipPtr& c);
    AnimationPlayer& player() { return player_; }
    const AnimationPlayer& player() const { return player_; }
    std::string currentClip() const;  // the playing clip of most weight, "" when none

    // Engine side.
    void advanceAnimation(float dt);
    void awake() override;
    void onEnable() override;
    bool culled() const { return culled_; }  // the last step wrote no pose: nobody could see it

protected:
    void attachToEngine() override;
    void detachFromEngine() override;

public:
    // Operations by name for scene data and scripts (the overloads above cannot be named).
    void opPlay() { play(); }
    void opPlayClip(std::string name) { play(name); }
    void opCrossFade(std::string name) { crossFade(name); }
    void opStop() { stop(); }
    bool playingProp() const { return isPlaying(); }

private:
    void ensureClips();
    AnimationPlayer player_;
    bool seen();
    void findFigures();
    PoseWriter writer_;
    bool clipsAdded_ = false;
    bool cullByRenderers_ = false;
    bool culled_ = false;
    bool posed_ = false;
    uint32_t listSlot_ = ~0u;
    std::vector<std::string> silentEvents_;  // events that found no receiver, logged once each
    std::vector<ObjectRef> figures_;         // the skinned meshes at and below this object
    std::vector<float> figureRadii_;         // each one's reach from its origin at scale 1
    bool figuresFound_ = false;
    friend class AnimationSystem;
};

class Animator : public Component {
    NR_TYPE(Animator)
public:
    AssetRef<AnimatorAsset> controller;
    float speed = 1;   // playback rate of every state
    bool animatePhysics = false;

    bool setFloat(std::string_view name, float v);
    bool setInteger(std::string_view name, int v);
    bool setBool(std::string_view name, bool v);
    bool setTrigger(std::string_view name);
    bool resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const { return machine_.getFloat(name); }
    int getInteger(std::string_view name) const { return machine_.getInteger(name); }
    bool getBool(std::string_view name) const { return machine_.getBool(name); }
    bool play(std::string_view state, float fade = 0);
    bool isInState(std::string_view state) const { return machine_.currentStateName() == state; }
    const std::string& currentState() const { return machine_.currentStateName(); }
    float normalizedTime() const { return machine_.normalizedTime(); }
    bool inTransition() const { return machine_.inTransition(); }
    AnimatorMachine& machine() { return machine_; }

    // Engine side.
    void advanceAnimation(float dt);
    void awake() override;
    void onEnable() override;

protected:
    void attachToEngine() override;
    void detachFromEngine() override;

public:
    // Operations by name for scene data and scripts.
    void opSetTrigger(std::string name) { setTrigger(name); }
    void opResetTrigger(std::string name) { resetTrigger(name); }
    void opPlayState(std::string name) { play(name); }
    std::string stateProp() const { return currentState(); }

private:
    bool unknownParam(std::string_view name, const char* kind);

    void bind();
    AnimatorMachine machine_;
    PoseWriter writer_;
    bool bound_ = false;
    uint32_t listSlot_ = ~0u;
    std::vector<std::string> silentEvents_;
    std::vector<std::string> warned_;
    friend class AnimationSystem;
};

}  // namespace nr
