/*
 * Runs checkAnimationAndSoundAssets over whole asset folders: a broken set, where the errors must
 * match a list by file, place and cause, and the real data with the good fixtures, where none may
 * appear.
 */
#include <gtest/gtest.h>

#include "engine/anim/AssetCheck.h"

using namespace nr;

TEST(AssetCheck, ReportsEachBrokenClipMachineAndSoundWithItsPlace) {
    auto errors = checkAnimationAndSoundAssets(std::string(NR_TEST_DIR) + "/fixtures/audio_bad");
    struct Want { const char* file; const char* where; const char* what; } want[] = {
        {"clips/Bad.json", "wrap", "one of"},
        {"animators/Orphan.json", "states[1].clip", "NoSuchClip"},
        {"sounds/empty.wav", "", "no format chunk"},
    };
    // Stops the test on a different count, because the loop indexes want by error number. The
    // errors must also come in this order.
    ASSERT_EQ(errors.size(), std::size(want));
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].file.find(want[i].file), std::string::npos) << errors[i].text();
        EXPECT_EQ(errors[i].where, want[i].where) << errors[i].text();
        EXPECT_NE(errors[i].what.find(want[i].what), std::string::npos) << errors[i].text();
    }
}

TEST(AssetCheck, TheShippedDataAndTheFixturesAreClean) {
    for (const std::string& root : {std::string(NR_SOURCE_DIR) + "/data", std::string(NR_TEST_DIR) + "/fixtures/audio"}) {
        auto errors = checkAnimationAndSoundAssets(root);
        for (auto& e : errors) ADD_FAILURE() << e.text();
    }
}
