// The data lint of models: a mesh renderer naming a model that is missing, outside the data
// folder or unreadable (a buffer shorter than it says) would only fail when the scene is drawn.
// The check reads each model through the game's own loader.
#include "engine/core/Assets.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace nr {
namespace {

void checkModels(Scene& scene, const std::string& file, std::vector<LoadError>& out) {
    scene.forEachObject([&](Object& o) {
        for (MeshRenderer* r : o.getAll<MeshRenderer>()) {
            if (r->meshIsPrimitive()) continue;
            std::string err;
            std::string path = Assets::get().resolve("mesh", r->mesh, err);
            if (path.empty()) {
                out.push_back({file, o.path(), "MeshRenderer.mesh: " + err});
                continue;
            }
            gfx::MeshData data;
            if (!gfx::loadGltf(path, data, &err)) out.push_back({file, o.path(), "MeshRenderer.mesh \"" + r->mesh + "\": " + err});
        }
    });
}

const SceneCheckRegistration gModelCheck(&checkModels);

}  // namespace
}  // namespace nr
