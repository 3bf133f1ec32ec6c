#pragma once
// The clip animation player: named clip states that play, cross-fade, queue and stop, each with its
// own speed, layer and wrap mode. It owns no scene object: advance() moves time and collects events,
// sample() blends the transform tracks into a pose that the Animation component writes back.
//
// Semantics the game leans on:
//  - play(C) starts C from its beginning at full weight and stops every other clip on C's layer.
//  - crossFade(C, t) fades C in over t seconds (from where it is, if it already plays) and fades out,
//    then stops, every other clip on C's layer (or on every layer with PlayMode::StopAll).
//  - crossFadeQueued(C, t) waits until no clip plays, then cross-fades C in from its beginning.
//  - A clip that wraps Once stops by itself at its end, after its final pose and its events.
//  - Events between the previous and the new time fire after the whole step, so a handler may play,
//    stop or add clips on this same player.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace nr {

enum class PlayMode { StopSameLayer, StopAll };

struct AnimationState {
    std::string name;
    AnimationClipPtr clip;
    float time = 0;          // running time; wraps are applied when sampling
    float speed = 1;
    float weight = 0;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;
    // Fade in progress: weight moves toward fadeTarget by fadeRate per second.
    float fadeTarget = 0;
    float fadeRate = 0;
    bool stopWhenFaded = false;
    bool eventsFromStart = false;  // the next step also fires events at exactly time 0

    float length() const { return clip ? clip->length : 0; }
};

// What a player produces for one animated property.
struct PoseTarget {
    std::string path;
    TrackProperty property;
    Vec3 vec;
    Quat rot;
    bool animated = false;  // false when no playing clip touches it this frame
};

struct FiredEvent {
    AnimationClipPtr clip;       // keeps the event alive while it is dispatched
    const ClipEvent* event = nullptr;
};

class AnimationPlayer {
public:
    // Adds `clip` under `name` (its own name when empty). A state of that name is replaced.
    // Each track is matched to its target once, here; a new state never touches the others.
    void addClip(const AnimationClipPtr& clip, std::string name = {});
    // Resolves `clip`'s targets and makes room for it now, without adding it: a later addClip of
    // it under its own name (a behaviour playing it by asset) then allocates nothing and leaves
    // the target list as it is. Its targets are listed at once, never animated until it plays.
    void prepareClip(const AnimationClipPtr& clip);
    bool isPrepared(const AnimationClip* clip) const;
    void removeClip(std::string_view name);
    bool hasClip(std::string_view name) const { return find(name) != nullptr; }
    int clipCount() const { return int(states_.size()); }
    AnimationState* state(std::string_view name) { return find(name); }
    const AnimationState* state(std::string_view name) const { return find(name); }
    const std::vector<AnimationState>& states() const { return states_; }

    void setDefaultClip(std::string_view name) { defaultClip_.assign(name); }
    const std::string& defaultClip() const { return defaultClip_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode m) { wrapMode_ = m; }   // for clips whose own mode is Default

    // Each returns false, and changes nothing, when no clip of that name is on the player.
    bool play();  // the default clip
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool crossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    bool crossFadeQueued(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    bool playQueued(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    void stop();                       // every clip, and the queue
    void stop(std::string_view name);  // that clip, and its queued entries
    void rewind(std::string_view name);

    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    float length(std::string_view name) const;  // 0 for an unknown name
    bool setSpeed(std::string_view name, float speed);
    bool setLayer(std::string_view name, int layer);
    bool setClipWrapMode(std::string_view name, WrapMode mode);
    bool setTime(std::string_view name, float t);
    int queuedCount() const { return int(queue_.size()); }

    // Moves every playing clip on by dt seconds, runs fades, ends Once clips, starts queued clips.
    // Events crossed on the way are listed by firedEvents() until the next advance.
    void advance(float dt);
    const std::vector<FiredEvent>& firedEvents() const { return fired_; }

    // Blends every playing clip's tracks. The target list keeps its order across frames (one entry
    // per distinct path and property of every clip added), so callers can bind once by index.
    const std::vector<PoseTarget>& sample();
    // What a sample does to the clips' states, without the pose: for a step whose pose nobody needs.
    void skipSample();
    const std::vector<PoseTarget>& targets() const { return targets_; }
    // Changes whenever the target list does, so bindings know when to bind again.
    uint32_t targetsVersion() const { return targetsVersion_; }

    // The wrapped time at which a state's tracks are sampled.
    float localTime(const AnimationState& s) const;
    WrapMode effectiveWrap(const AnimationState& s) const;

    static constexpr int kMaxEventsPerStep = 256;

private:
    struct Queued { int state; float fade; PlayMode mode; };  // by index: queuing builds no string
    static constexpr size_t kMaxQueued = 64;  // a runaway caller drops its oldest
    struct Accum { Vec3 vec; Quat rot{0, 0, 0, 0}; float remaining = 1; float layerSum = 0; };
    // A clip made ready to join: its state as addClip would make it, and its tracks' targets.
    struct Prepared { AnimationState state; std::vector<int> tracks; };
    // Targets by path and property; the paths are the clips' own (alive while a state or a
    // prepared entry holds the clip), so matching a track builds no string.
    struct TargetKey {
        std::string_view path;
        TrackProperty property;
        bool operator==(const TargetKey&) const = default;
    };
    struct TargetKeyHash {
        size_t operator()(const TargetKey& k) const { return std::hash<std::string_view>{}(k.path) * 3 + size_t(k.property); }
    };

    std::vector<AnimationState> states_;
    std::vector<Queued> queue_;
    std::vector<FiredEvent> fired_;
    std::vector<PoseTarget> targets_;
    std::vector<Accum> accum_;
    std::vector<std::vector<int>> trackTarget_;  // per state, per track: index into targets_
    std::vector<Prepared> prepared_;
    std::unordered_map<TargetKey, int, TargetKeyHash> targetIndex_;
    std::vector<int> layerOrder_;
    std::string defaultClip_;
    WrapMode wrapMode_ = WrapMode::Default;
    uint32_t targetsVersion_ = 0;

    AnimationState* find(std::string_view name);
    const AnimationState* find(std::string_view name) const;
    void stopState(AnimationState& s);
    void fadeOthers(const AnimationState& keep, float fadeLength, PlayMode mode);
    void collectEvents(AnimationState& s, float from, float to);
    void rebuildTargets();
    bool resolveTracks(const AnimationClip& clip, std::vector<int>& out);  // true when targets were added
    void makeRoom();
};

}  // namespace nr
