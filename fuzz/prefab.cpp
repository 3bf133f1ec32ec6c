// Prefab files, instantiated into a scene as the game does at run time.
#include <nlohmann/json.hpp>

#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    // The last `false` turns exceptions off, so malformed text comes back as a discarded value
    // instead of throwing.
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    // Valid JSON with an array or a plain value at its root also stops here; only objects are
    // instantiated.
    if (doc.is_discarded() || !doc.is_object()) return 0;
    nr::Prefab p;
    p.name = "fuzz";
    p.path = "prefabs/fuzz.json";
    p.doc = std::make_shared<const nlohmann::json>(std::move(doc));
    nr::Scene scene("Fuzz");
    scene.activate();
    nr::instantiatePrefab(scene, p, {1, 2, 3}, {}, nullptr);
    scene.shutdown();
    return 0;
}
