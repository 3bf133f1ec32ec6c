#pragma once
// Every key the game keeps in the preference store, in one table: its name, its type and what it
// means. Behaviours read and write the store only through these: prefs().getInt(save::Level).
// An absent key reads 0.
#include <span>
#include <string_view>

namespace nr {

struct SaveKey {
    enum class Type { Int, Float };
    const char* name;
    Type type;
    const char* meaning;
    constexpr operator std::string_view() const { return name; }
};

namespace save {
using T = SaveKey::Type;
inline constexpr SaveKey Level{"Level", T::Int, "story position: 1 Intro, 2 Level1 .. 12 Level11; 0 none started"};
inline constexpr SaveKey Continue{"CON", T::Int, "1: a new game was started, so the main menu offers continue"};
inline constexpr SaveKey Quality{"seting", T::Int, "quality choice: 1 Ultra, 2 High, 3 Medium, 4 Low; 0 never chosen"};
inline constexpr SaveKey Sensitivity{"Sen", T::Int, "look sensitivity step: 0 low, 1 medium, 2 high"};
inline constexpr SaveKey Language{"NewLeng", T::Int, "language: 1 Russian, 2 English; 0 never chosen"};
inline constexpr SaveKey LanguageChosen{"LengSett", T::Int, "1: a language was chosen on the first-launch screen"};
inline constexpr SaveKey BatteryCount{"BatteryCount", T::Int, "batteries the video camera holds (absent: the scene's)"};
inline constexpr SaveKey BatteryCharge{"BatteryCharge", T::Float, "charge of the battery at the front of the camera's queue"};
inline constexpr SaveKey CameraTime{"Time", T::Float, "the camera's recorded time, seconds"};
// The player's volume settings (engine/audio/AudioMix.h reads them as each scene opens). Dotted
// names: the game's own keys are plain words, so these never meet one of them.
inline constexpr SaveKey MasterVolume{"nr.volume.master", T::Float, "master volume, 0..1 in tenths (absent: 1)"};
inline constexpr SaveKey EffectsVolume{"nr.volume.effects", T::Float, "volume of the effects, 0..1 in tenths (absent: 1)"};
inline constexpr SaveKey FrameStatistics{"nr.stats", T::Int, "1: the frame statistics show in the corner (the settings' switch)"};
inline constexpr SaveKey AmbienceVolume{"nr.volume.ambience", T::Float, "volume of ambience and music, 0..1 in tenths (absent: 1)"};
inline constexpr SaveKey Notes[] = {
    {"ZapR1", T::Int, "1: note 1 was found (Level1)"}, {"ZapR2", T::Int, "1: note 2 was found (Level1)"},
    {"ZapR3", T::Int, "1: note 3 was found (Level2)"}, {"ZapR4", T::Int, "1: note 4 was found (Level2)"},
    {"ZapR5", T::Int, "1: note 5 was found (Level4)"}, {"ZapR6", T::Int, "1: note 6 was found (Level5)"},
};
inline constexpr int kNotes = 6;
}  // namespace save

// The key of note 1..6 ("ZapR3" for the third); null outside that range.
constexpr const SaveKey* noteKey(int note) { return note >= 1 && note <= save::kNotes ? &save::Notes[note - 1] : nullptr; }

// Every key above, in the order of the table (the linter, the tests, the docs).
std::span<const SaveKey> allSaveKeys();
const SaveKey* findSaveKey(std::string_view name);

}  // namespace nr
