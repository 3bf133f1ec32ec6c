// WAV sounds.
#include "engine/audio/Wav.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    nr::PcmData pcm;
    std::string err;
    bool ok = nr::parseWav(std::span<const uint8_t>(data, size), pcm, err);
    // A refused file must say why: `ok` false with an empty `err` traps.
    NR_FUZZ_REQUIRE(ok || !err.empty());
    return 0;
}
