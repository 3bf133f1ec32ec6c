#include <gtest/gtest.h>

#include "engine/core/Files.h"

namespace nr::test {

// The size a file reports is not trusted: the read itself stops at the limit.
TEST(Files, TheReadStopsAtTheLimitWhateverTheFileSays) {
    std::string text, err;
    // /proc files say they are empty and are not.
    EXPECT_FALSE(readWholeFile("/proc/self/maps", 16, text, err));
    EXPECT_NE(err.find("more than the 16 bytes"), std::string::npos) << err;
    EXPECT_TRUE(readWholeFile("/proc/self/maps", 1 << 24, text, err)) << err;
    EXPECT_FALSE(text.empty());
    struct Case { const char* path; const char* why; } cases[] = {
        {"/dev/zero", "not a file"}, {"/tmp", "not a file"}, {"/nonexistent/x", "No such file"}};
    for (auto& c : cases) {
        err.clear();
        EXPECT_FALSE(readWholeFile(c.path, 1 << 20, text, err)) << c.path;
        EXPECT_NE(err.find(c.why), std::string::npos) << c.path << ": " << err;
    }
}

}  // namespace nr::test
