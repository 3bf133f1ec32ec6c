// glTF models: text .gltf and binary .glb, read from a file as the game reads them (buffers named
// by the model are looked up beside it, in a scratch folder).
#include <cstring>

#include "engine/render/MeshData.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    std::string path = nr::fuzz::writeScratch(binary ? "model.glb" : "model.gltf", data, size);
    nr::gfx::MeshData mesh;
    std::string err;
    bool ok = nr::gfx::loadGltf(path, mesh, &err);
    NR_FUZZ_REQUIRE(ok || !err.empty());
    return 0;
}
