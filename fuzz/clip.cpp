// Animation clip files.
#include "engine/anim/AnimationClip.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    std::string err;
    auto clip = nr::parseClip(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", err);
    // Each input must end in a clip or a reason: a null clip with an empty `err` traps.
    NR_FUZZ_REQUIRE(clip != nullptr || !err.empty());
    return 0;
}
