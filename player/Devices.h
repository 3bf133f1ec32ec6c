#pragma once
// The engine parts the player's equipment switches: sounds on audio sources, lights, the image
// effects on the player's camera and colliders. Every behaviour of player/ goes through these few
// calls, so the equipment reads the same whichever component carries the part, and a missing part
// (no light on the lamp, no source on the speaker) is simply nothing to switch.
//
// Parts are found by their registered type name, so a scene may carry any kind of light or
// collider the engine offers.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace nr {

struct FieldInfo;

// A sound clip by asset name ("camera_beep" is sounds/camera_beep.wav), as scene data writes it.
using SoundClip = std::string;

namespace devices {

// Image effects of the player's camera, by the names the render service registers.
inline constexpr std::string_view kBlur = "BlurEffect";
inline constexpr std::string_view kBloom = "BloomEffect";
inline constexpr std::string_view kNightVision = "NightVision";
inline constexpr std::string_view kColorGrading = "ColorGrading";

// First live component on `o` whose type is (or derives from) `type`; null when none.
Component* find(Object* o, std::string_view type);
// Switches that component on or off; false when there is none.
bool setEnabled(Object* o, std::string_view type, bool on);
bool isEnabled(Object* o, std::string_view type);

// Plays `clip` once over whatever the source plays, at volume x `volume`.
void playOneShot(Object* source, const SoundClip& clip, float volume);
// Makes `clip` the source's own clip and plays it from its start.
void playClip(Object* source, const SoundClip& clip);

// The light of one object, resolved once so that per-frame changes look nothing up by name.
class LightLink {
public:
    bool bind(Object* o);  // false when the object carries no light
    bool valid() const;
    bool enabled() const;
    void setEnabled(bool on);
    float intensity() const;
    void setIntensity(float v);
    Color color() const;
    void setColor(Color c);

private:
    Component* get() const;
    Handle comp_;
    const FieldInfo* intensity_ = nullptr;
    const FieldInfo* color_ = nullptr;
};

}  // namespace devices
}  // namespace nr
