#pragma once
// What every fuzz target shares: a quiet log whose history does not grow, and a scratch folder
// of its own for the readers that take a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"

namespace nr::fuzz {

inline void quiet() {
    // Behaviours that start timed sequences as they wake need the scheduler the game always has.
    static Scheduler scheduler;
    static bool once = [] {
        log().setEcho(false);
        Assets::get().setRoots({std::string(NR_SOURCE_DIR) + "/data"});
        return true;
    }();
    (void)once;
    log().clearHistory();
}

inline const std::filesystem::path& scratch() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("nr-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(scratch(), ec); });
        return d;
    }();
    return dir;
}

inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    auto p = scratch() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return p.string();
}

// A broken promise of a reader: libFuzzer keeps the input that caused it.
#define NR_FUZZ_REQUIRE(cond) do { if (!(cond)) __builtin_trap(); } while (0)

}  // namespace nr::fuzz
