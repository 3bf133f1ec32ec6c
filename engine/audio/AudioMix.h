#pragma once
// The player's volume settings: a master volume and one for each group of sounds, effects
// (doors, steps, the camera, the menus' clicks, scares) and ambience (the looping backgrounds and
// music). Kept in the preference store under keys of their own, read as each scene opens and set
// by the settings' volume controls; every source's volume is multiplied by them as it plays.
#include <string_view>

namespace nr {

class Prefs;

struct AudioMix {
    enum class Group { Effects, Ambience };

    // Dotted names: the game's own keys are plain words, so these can never meet one of them.
    static constexpr const char* kMasterKey = "nr.volume.master";
    static constexpr const char* kEffectsKey = "nr.volume.effects";
    static constexpr const char* kAmbienceKey = "nr.volume.ambience";

    float master = 1, effects = 1, ambience = 1;

    float gain(Group g) const { return master * (g == Group::Ambience ? ambience : effects); }
    // The setting a key names (master when the name is none of the three); null for an unknown name.
    float* setting(std::string_view which);
    static const char* keyOf(std::string_view which);

    // Absent keys read as full volume; stored values are clamped to 0..1 (a hand-edited store
    // cannot make a sound louder than its source asks, or negative).
    void load(const Prefs& prefs);
};

AudioMix& audioMix();

}  // namespace nr
