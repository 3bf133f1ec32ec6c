#pragma once
// Lints the animation and sound files of a data folder: every clip (clips/*.json), every state
// machine (animators/*.json, including that the clips its states name exist) and every sound
// (sounds/*.wav). Scene loading reports the files a scene names; this also finds the ones no scene
// names yet. Meant for `nightreel --check` beside the scene and prefab lint.
#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace nr {

std::vector<LoadError> checkAnimationAndSoundAssets(const std::string& dataRoot);

}  // namespace nr
