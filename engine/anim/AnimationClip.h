#pragma once
// Animation clips: a length, a wrap mode, keyframed transform tracks and timed events. Clips are
// data (data/clips/*.json, format in docs/clip-format.md) and are shared read-only by every player.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace nr {

// Default defers to the player's own wrap mode (which itself defaults to Once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
const char* wrapModeName(WrapMode m);
bool parseWrapMode(std::string_view text, WrapMode& out);

enum class TrackProperty { Position, Rotation, Scale };

struct VecKey { float time; Vec3 value; };
struct QuatKey { float time; Quat value; };

struct TransformTrack {
    std::string path;            // child path below the animated object, "" for the object itself
    TrackProperty property = TrackProperty::Position;
    std::vector<VecKey> vecKeys;   // position and scale
    std::vector<QuatKey> rotKeys;  // rotation (authored as Euler degrees)
    Vec3 sampleVec(float t) const;
    Quat sampleRot(float t) const;
};

struct ClipEvent {
    enum class Arg { None, Float, Int, Text };
    float time = 0;
    std::string function;   // an operation name, called on the animated object's behaviours
    Arg argKind = Arg::None;
    float floatArg = 0;
    int intArg = 0;
    std::string textArg;
};

struct AnimationClip {
    std::string name;
    float length = 0;        // seconds; never negative
    WrapMode wrapMode = WrapMode::Default;
    std::vector<TransformTrack> tracks;
    std::vector<ClipEvent> events;   // sorted by time
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// The asset that scene data names ("DoorOpen" is clips/DoorOpen.json). Players know the clip by
// its own name (the file's "name", else the file name without ".json").
class AnimClip : public Asset {
public:
    static constexpr const char* kKind = "clip";
    AnimationClipPtr clip;
    const std::string& clipName() const { static const std::string none; return clip ? clip->name : none; }
    float length() const { return clip ? clip->length : 0.0f; }
};

struct ClipLimits {
    std::size_t maxFileBytes = 4u << 20;
    std::size_t maxTracks = 256;
    std::size_t maxKeysPerTrack = 20000;
    std::size_t maxEvents = 1024;
    float maxLength = 3600;
};

// Parses clip JSON text. `source` names the file in errors. Returns null and fills `error` (file,
// place, cause) on input it cannot use.
std::shared_ptr<AnimationClip> parseClip(std::string_view text, const std::string& source, std::string& error,
                                         const ClipLimits& limits = {});
std::shared_ptr<AnimationClip> loadClipFile(const std::string& path, std::string& error, const ClipLimits& limits = {});

}  // namespace nr
