// Scenario scripts: the reader splits any text into lines of words or names what it cannot read,
// and each word reads as a value the way "call" and "send" pass it on.
#include "app/ScriptReader.h"
#include "engine/core/Value.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nr::fuzz::quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    nr::ScriptText s = nr::readScript(text, "fuzz.nrs");
    int last = 0;
    for (const nr::ScriptLine& l : s.lines) {
        NR_FUZZ_REQUIRE(l.number > last && !l.words.empty() && l.words.size() <= nr::kMaxScriptLineWords);
        last = l.number;
        for (const std::string& w : l.words) (void)nr::Value::parse(w).toText();
    }
    for (const std::string& e : s.errors) NR_FUZZ_REQUIRE(e.rfind("fuzz.nrs:", 0) == 0);
    return 0;
}
