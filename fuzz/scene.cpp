// Scene files: any bytes give a scene or reasons, never a crash, a hang or unbounded memory.
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    auto r = nr::loadSceneText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", "Fuzz");
    NR_FUZZ_REQUIRE((r.scene == nullptr) != r.errors.empty());
    if (r.scene) {
        r.scene->activate();
        r.scene->shutdown();
    }
    return 0;
}
