/*
 * Turns clip JSON into AnimationClip data and samples its keyframes at a given time. A load goes
 * from loadClipFile(), which reads the bytes under a size limit, through parseClip(), which checks
 * the top level and hands tracks and events to readTrack() and readEvent(). The first fault ends
 * the load with a null result and one message naming source, place and cause. Keys and events
 * leave the parser sorted by time, and the samplers depend on that order for their binary search.
 * A static object at the end registers the loader with the asset system.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <nlohmann/json.hpp>

namespace nr {

using nlohmann::json;

// Not a full inverse of parseWrapMode(): "clamp" parses to Once and is written back as "once".
const char* wrapModeName(WrapMode m) {
    switch (m) {
        case WrapMode::Default: return "default";
        case WrapMode::Once: return "once";
        case WrapMode::Loop: return "loop";
        case WrapMode::PingPong: return "pingpong";
        case WrapMode::ClampForever: return "clampforever";
    }
    return "default";
}

// Compares a lower-cased copy, so "Ping-Pong" matches too. On unknown text it returns false and
// leaves out as it was.
bool parseWrapMode(std::string_view text, WrapMode& out) {
    struct Entry { const char* name; WrapMode mode; };
    static constexpr Entry table[] = {
        {"default", WrapMode::Default}, {"once", WrapMode::Once}, {"clamp", WrapMode::Once},
        {"loop", WrapMode::Loop}, {"pingpong", WrapMode::PingPong}, {"ping-pong", WrapMode::PingPong},
        {"clampforever", WrapMode::ClampForever}, {"clamp-forever", WrapMode::ClampForever},
    };
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const Entry& e : table) {
        if (lower == e.name) { out = e.mode; return true; }
    }
    return false;
}

namespace {

// Both samplers return early at or outside the end keys, so the index found here has a successor
// and keys[i + 1] is valid. Where keys share a time the last of them is taken: with times 0, 1, 1,
// 2 and t = 1 the result is 2.
template <class Key>
std::size_t segment(const std::vector<Key>& keys, float t) {
    // Index of the last key at or before t (keys are sorted, at least two).
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    std::size_t i = std::size_t(it - keys.begin());
    return i == 0 ? 0 : i - 1;
}

}  // namespace

// Times outside the keys hold the nearest end key. A track without keys gives the neutral value of
// its property: one for scale, since zero would collapse the object, and zero for position.
Vec3 TransformTrack::sampleVec(float t) const {
    if (vecKeys.empty()) return property == TrackProperty::Scale ? Vec3::one() : Vec3{};
    if (vecKeys.size() == 1 || t <= vecKeys.front().time) return vecKeys.front().value;
    if (t >= vecKeys.back().time) return vecKeys.back().value;
    std::size_t i = segment(vecKeys, t);
    const VecKey& a = vecKeys[i];
    const VecKey& b = vecKeys[i + 1];
    float span = b.time - a.time;
    // With keys at 1 s and 3 s, t = 1.5 gives (1.5 - 1) / 2 = 0.25 of the way. The span test
    // guards the division should two neighbours share a time.
    return span > 0 ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

// Follows the same end rules as sampleVec(), with identity for a track without keys.
Quat TransformTrack::sampleRot(float t) const {
    if (rotKeys.empty()) return Quat::identity();
    if (rotKeys.size() == 1 || t <= rotKeys.front().time) return rotKeys.front().value;
    if (t >= rotKeys.back().time) return rotKeys.back().value;
    std::size_t i = segment(rotKeys, t);
    const QuatKey& a = rotKeys[i];
    const QuatKey& b = rotKeys[i + 1];
    float span = b.time - a.time;
    if (!(span > 0)) return b.value;
    const float u = (t - a.time) / span;
    // Neighbouring keys of a sampled clip are only a few degrees apart: there a normalised lerp
    // stays within a hundredth of a degree of the slerp and spares the acos and three sines that
    // made key interpolation a fifth of a crowd of skinned figures' frame.
    Quat q = b.value;
    float d = a.value.x * q.x + a.value.y * q.y + a.value.z * q.z + a.value.w * q.w;
    // q and -q are the same rotation, but a lerp between opposite signs would take the long way
    // round and pass near zero length, so q is flipped to the side of a.
    if (d < 0) { q = {-q.x, -q.y, -q.z, -q.w}; d = -d; }
    // The dot product is the cosine of half the angle between the two, so 0.99 limits the cheap
    // path to keys less than about 16 degrees apart.
    if (d > 0.99f)
        return Quat{a.value.x + (q.x - a.value.x) * u, a.value.y + (q.y - a.value.y) * u,
                    a.value.z + (q.z - a.value.z) * u, a.value.w + (q.w - a.value.w) * u}.normalized();
    return slerp(a.value, b.value, u);
}

namespace {

// Carries the source name and the caller's error string through the readers. fail() returns false
// so that a reader can report and leave in one statement. It holds references, so both strings
// must outlive it.
struct Ctx {
    const std::string& source;
    std::string& error;
    bool fail(const std::string& where, const std::string& why) {
        error = concat(source, ": ", where, ": ", why);
        return false;
    }
};

// Checks the range as a double before narrowing, so an overlarge number is refused and does not
// become an infinite float. out is written only on success.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = float(d);
    return true;
}

// Stops at the first bad component, so out may be partly written when this returns false.
bool readVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    return readFloat(j[0], out.x) && readFloat(j[1], out.y) && readFloat(j[2], out.z);
}

// Fills out as it goes and may leave it half filled on failure; parseClip() then drops the whole
// clip. Without a path the track moves the animated object itself.
bool readTrack(Ctx& c, const json& t, std::size_t index, const ClipLimits& limits, TransformTrack& out) {
    const std::string where = concat("tracks[", index, "]");
    if (!t.is_object()) return c.fail(where, "a track is an object");
    if (t.contains("path")) {
        if (!t["path"].is_string()) return c.fail(where + ".path", "must be text");
        out.path = t["path"].get<std::string>();
        if (out.path.size() > 1024) return c.fail(where + ".path", "too long");
    }
    if (!t.contains("property") || !t["property"].is_string())
        return c.fail(where + ".property", "missing; one of position, rotation, scale");
    const std::string prop = t["property"].get<std::string>();
    if (prop == "position") out.property = TrackProperty::Position;
    else if (prop == "rotation") out.property = TrackProperty::Rotation;
    else if (prop == "scale") out.property = TrackProperty::Scale;
    else return c.fail(where + ".property", concat("'", prop, "' is not position, rotation or scale"));
    // An empty list is refused, so a track read from a file has at least one key to sample.
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
        return c.fail(where + ".keys", "a track needs a non-empty list of keys");
    const json& keys = t["keys"];
    if (keys.size() > limits.maxKeysPerTrack)
        return c.fail(where + ".keys", concat("more than ", limits.maxKeysPerTrack, " keys"));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string kw = concat(where, ".keys[", k, "]");
        const json& key = keys[k];
        float time = 0;
        Vec3 v;
        if (!key.is_object() || !key.contains("t") || !readFloat(key["t"], time) || time < 0)
            return c.fail(kw + ".t", "needs a time in seconds, 0 or more");
        if (!key.contains("v") || !readVec3(key["v"], v)) return c.fail(kw + ".v", "needs three numbers");
        // Angles become a quaternion here, so sampling blends rotations and not angles. Two keys
        // at 0 and 360 degrees about an axis are the same rotation and give no motion; a full turn
        // needs keys in between.
        if (out.property == TrackProperty::Rotation) out.rotKeys.push_back({time, Quat::euler(v)});
        else out.vecKeys.push_back({time, v});
    }
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so keys of equal time keep their file order. Two keys at 1 s make a step: the value
    // runs up to the first of them and continues from the second. One of the two lists is empty
    // here, as a track has a single property.
    std::stable_sort(out.vecKeys.begin(), out.vecKeys.end(), byTime);
    std::stable_sort(out.rotKeys.begin(), out.rotKeys.end(), byTime);
    return true;
}

// Like readTrack(), reports the first fault and may leave out half filled. An event without "arg"
// keeps the kind None.
bool readEvent(Ctx& c, const json& e, std::size_t index, ClipEvent& out) {
    const std::string where = concat("events[", index, "]");
    if (!e.is_object()) return c.fail(where, "an event is an object");
    if (!e.contains("time") || !readFloat(e["time"], out.time) || out.time < 0)
        return c.fail(where + ".time", "needs a time in seconds, 0 or more");
    if (!e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty())
        return c.fail(where + ".function", "needs the name of an operation");
    out.function = e["function"].get<std::string>();
    if (e.contains("arg")) {
        const json& a = e["arg"];
        // Integers are tested first because is_number() accepts them as well. In the file 3 gives
        // an Int argument and 3.0 a Float.
        if (a.is_number_integer()) {
            long long v = a.get<long long>();
            // Checked while still wide: 3000000000 is reported here and does not wrap in the cast
            // to int.
            if (v < INT32_MIN || v > INT32_MAX) return c.fail(where + ".arg", "integer out of range");
            out.argKind = ClipEvent::Arg::Int;
            out.intArg = int(v);
        } else if (a.is_number()) {
            if (!readFloat(a, out.floatArg)) return c.fail(where + ".arg", "not a finite number");
            out.argKind = ClipEvent::Arg::Float;
        } else if (a.is_string()) {
            out.argKind = ClipEvent::Arg::Text;
            out.textArg = a.get<std::string>();
        } else {
            return c.fail(where + ".arg", "must be a number or text");
        }
    }
    return true;
}

}  // namespace

// error is written only when the result is null. Limits on bytes, tracks, keys and events are
// tested before the matching data is walked.
std::shared_ptr<AnimationClip> parseClip(std::string_view text, const std::string& source, std::string& error,
                                         const ClipLimits& limits) {
    Ctx c{source, error};
    if (text.size() > limits.maxFileBytes) {
        c.fail("file", concat("larger than ", limits.maxFileBytes, " bytes"));
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // next, and nothing is thrown.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        c.fail("file", "not valid JSON");
        return nullptr;
    }
    if (!j.is_object()) {
        c.fail("file", "a clip is a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // A misspelt top-level key is an error and is not skipped, so "lenght" cannot silently leave
    // the length to be derived. Keys inside tracks and events are not checked this way.
    static const char* known[] = {"name", "length", "wrap", "tracks", "events"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; })) {
            c.fail(it.key(), "unknown key (name, length, wrap, tracks, events)");
            return nullptr;
        }
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) { c.fail("name", "must be text"); return nullptr; }
        clip->name = j["name"].get<std::string>();
    }
    if (j.contains("wrap")) {
        if (!j["wrap"].is_string() || !parseWrapMode(j["wrap"].get<std::string>(), clip->wrapMode)) {
            c.fail("wrap", "one of default, once, loop, pingpong, clampforever");
            return nullptr;
        }
    }
    if (j.contains("tracks")) {
        const json& tracks = j["tracks"];
        if (!tracks.is_array()) { c.fail("tracks", "must be a list"); return nullptr; }
        if (tracks.size() > limits.maxTracks) {
            c.fail("tracks", concat("more than ", limits.maxTracks, " tracks"));
            return nullptr;
        }
        // Sized up front so that readTrack() fills the elements in place.
        clip->tracks.resize(tracks.size());
        for (std::size_t i = 0; i < tracks.size(); ++i)
            if (!readTrack(c, tracks[i], i, limits, clip->tracks[i])) return nullptr;
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) { c.fail("events", "must be a list"); return nullptr; }
        if (events.size() > limits.maxEvents) {
            c.fail("events", concat("more than ", limits.maxEvents, " events"));
            return nullptr;
        }
        clip->events.resize(events.size());
        for (std::size_t i = 0; i < events.size(); ++i)
            if (!readEvent(c, events[i], i, clip->events[i])) return nullptr;
        // Stable, so events at the same time keep the order they have in the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // Without an explicit length the clip lasts until its last key or event.
    float last = 0;
    // The lists are sorted by now, so back() holds a track's latest time. A last key at 1.2 s and
    // an event at 1.5 s give a length of 1.5 s.
    for (const TransformTrack& t : clip->tracks) {
        if (!t.vecKeys.empty()) last = std::max(last, t.vecKeys.back().time);
        if (!t.rotKeys.empty()) last = std::max(last, t.rotKeys.back().time);
    }
    for (const ClipEvent& e : clip->events) last = std::max(last, e.time);
    // A stated length wins even when it is shorter than the last key, whose time the play head
    // then does not reach. When it is longer, the samplers hold the last key's value.
    if (j.contains("length")) {
        if (!readFloat(j["length"], clip->length) || clip->length < 0) {
            c.fail("length", "needs a number of seconds, 0 or more");
            return nullptr;
        }
    } else {
        clip->length = last;
    }
    // Tested after both branches, so a length derived from a far-off key is limited as well.
    if (clip->length > limits.maxLength) {
        c.fail("length", concat("longer than ", limits.maxLength, " s"));
        return nullptr;
    }
    return clip;
}

// Returns null and fills error when the file cannot be opened, is too large or does not parse.
std::shared_ptr<AnimationClip> loadClipFile(const std::string& path, std::string& error, const ClipLimits& limits) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = concat(path, ": cannot open");
        return nullptr;
    }
    std::string text;
    char buf[16384];
    std::size_t n;
    bool tooBig = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        // Stops at the first chunk past the limit, so a huge file costs no more memory than the
        // limit and one buffer. The file is closed below before either outcome returns.
        if (text.size() > limits.maxFileBytes) { tooBig = true; break; }
    }
    std::fclose(f);
    if (tooBig) {
        error = concat(path, ": file: larger than ", limits.maxFileBytes, " bytes");
        return nullptr;
    }
    auto clip = parseClip(text, path, error, limits);
    if (clip && clip->name.empty()) {
        // The file name, without folders or extension, names a clip that does not name itself.
        std::string base = path.substr(path.find_last_of("/\\") + 1);
        // "clips/DoorOpen.json" gives "DoorOpen". The size test keeps a file called just ".json"
        // from ending up with an empty name.
        if (base.size() > 5 && base.ends_with(".json")) base.resize(base.size() - 5);
        clip->name = base;
    }
    return clip;
}

namespace {
// The constructor of gClipKind registers the loader during static initialisation, so Assets::get()
// has to work that early. The loader runs with the default ClipLimits and passes a failure on as
// null with err filled.
struct ClipKindRegistration {
    ClipKindRegistration() {
        Assets::get().registerKind({AnimClip::kKind, "clips", {".json"},
            [](const std::string& path, const std::string&, std::string& err) -> std::shared_ptr<Asset> {
                auto clip = loadClipFile(path, err);
                if (!clip) return nullptr;
                auto a = std::make_shared<AnimClip>();
                a->clip = std::move(clip);
                return a;
            }});
    }
} gClipKind;
}  // namespace

}  // namespace nr
