/*
 * Gathers the save keys in one static array, which allSaveKeys() exposes as a view and
 * findSaveKey() searches by exact name. The array lives for the whole run, so the returned
 * pointers stay valid.
 */
#include "game/SaveKeys.h"

#include <array>

namespace nr {

// Filled by hand: a key added to the header must be listed here too, or neither function finds it.
static constexpr std::array kAll = {
    save::Level,   save::Continue, save::Quality,       save::Sensitivity, save::Language,
    save::LanguageChosen, save::BatteryCount, save::BatteryCharge, save::CameraTime,
    save::MasterVolume, save::EffectsVolume, save::AmbienceVolume, save::FrameStatistics,
    save::Notes[0], save::Notes[1], save::Notes[2], save::Notes[3], save::Notes[4], save::Notes[5],
};

std::span<const SaveKey> allSaveKeys() { return kAll; }

const SaveKey* findSaveKey(std::string_view name) {
    for (const SaveKey& k : kAll)
        if (name == k.name) return &k;
    return nullptr;
}

}  // namespace nr
