// The preference store's file: whatever it holds, the store loads or sets it aside, and a table
// it saves reads back the same.
#include <filesystem>

#include "engine/core/Prefs.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    namespace fs = std::filesystem;
    fs::path dir = nr::fuzz::scratch() / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::string path = (dir / "prefs.json").string();
    nr::fuzz::writeScratch("store/prefs.json", data, size);
    std::map<std::string, nr::Prefs::Entry, std::less<>> saved;
    {
        nr::Prefs p(path);
        bool ok = p.load();
        NR_FUZZ_REQUIRE(ok || p.size() == 0);
        p.setInt("Level", 3);
        if (!p.save()) return 0;  // a newer file is kept, never replaced
        saved = p.table();
    }
    nr::Prefs q(path);
    NR_FUZZ_REQUIRE(q.load());
    NR_FUZZ_REQUIRE(q.table() == saved);
    return 0;
}
