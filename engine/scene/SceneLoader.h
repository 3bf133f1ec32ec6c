#pragma once
// Reads scene and prefab files (JSON; the format is docs/scene-format.md) into live scenes. Every
// problem is reported with the file, the JSON location and the cause; a file with any problem
// is refused as a whole and nothing of it runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nr {

class Scene;
class Object;
class Prefab;

struct LoadError {
    std::string file;
    std::string where;  // JSON pointer ("/objects/2/components/0/drawDepth") or line:column
    std::string what;
    std::string text() const;
};

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;  // null when errors is not empty
    std::vector<LoadError> errors;
};

// Builds the scene without running any hook; Scene::activate() brings it to life.
SceneLoadResult loadSceneFile(const std::string& path, const std::string& sceneName);
SceneLoadResult loadSceneText(const std::string& text, const std::string& fileLabel, const std::string& sceneName);

// Copies a template into a live scene; errors are logged and the copy is made from what is sound.
Object* instantiatePrefab(Scene& scene, const Prefab& prefab, Vec3 position, Quat rotation, Object* parent);

// Lints every scene and prefab file below a data folder, then runs every registered asset check
// (clips, sounds, ...); returns the problems found.
std::vector<LoadError> checkDataFolder(const std::string& dataRoot);

// `nightreel --check --fix`: checks that can mend what they report (a value out of its range) write
// the mended value back into the file instead of reporting it.
bool& dataCheckFixes();

// An asset kind's own lint of a data folder, run by checkDataFolder.
using DataCheck = std::vector<LoadError> (*)(const std::string& dataRoot);
struct DataCheckRegistration {
    explicit DataCheckRegistration(DataCheck fn);
};

// A rule about what a loaded scene holds (a game's "every level with a player also has ..."), run
// by checkDataFolder on each scene file that loads; adds its problems to `out`.
using SceneCheck = void (*)(Scene& scene, const std::string& file, std::vector<LoadError>& out);
struct SceneCheckRegistration {
    explicit SceneCheckRegistration(SceneCheck fn);
};

}  // namespace nr
