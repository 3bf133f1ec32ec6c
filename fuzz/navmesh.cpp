// Navigation cache files, which live outside the data folder: a file that loads must answer
// queries without crashing or searching for ever. The file's checksum is recomputed after the
// fuzzer's edit, as anyone able to write the cache folder could.
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshImpl.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    std::vector<uint8_t> file(data, data + size);
    nr::nav::resealCacheFile(file);
    std::string err;
    auto mesh = nr::nav::NavMesh::deserialize(file.data(), file.size(), &err);
    NR_FUZZ_REQUIRE(mesh != nullptr || !err.empty());
    if (!mesh) return 0;
    nr::Bounds b = mesh->bounds();
    nr::Vec3 c = b.center();
    nr::Vec3 on;
    mesh->nearestPoint(c, &on);
    nr::nav::Path path;
    mesh->calculatePath(b.min, b.max, nr::nav::kAllAreas, &path);
    mesh->calculatePath(c, b.max, 1, &path);
    return 0;
}
