#pragma once
// What the pictures of the story's key moments share: a scenario script plays the shipped scene
// while an offscreen renderer draws, the frame at a game time is saved under $NR_RENDER_OUT for a
// person to look at, and a few measures say what a player would complain about first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "RenderTestUtil.h"
#include "app/ScenarioRunner.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Image.h"

namespace nr::storyshots {

using gfx::Image;
using gfx::PixelStats;

struct Box {
    int x, y, w, h;
};

inline double luma(const PixelStats& s) { return 0.2126 * s.r + 0.7152 * s.g + 0.0722 * s.b; }

template <class F>
int countPixels(const Image& img, Box b, F pass) {
    int n = 0;
    for (int y = std::max(0, b.y); y < std::min(img.height, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(img.width, b.x + b.w); ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            if (pass(p[0], p[1], p[2])) ++n;
        }
    return n;
}

inline bool bright(int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b > 180; }
inline bool dark(int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b < 70; }

// Plays `script` against the shipped data on a width x height display and returns the frame at
// game time `at`, saved as NAME.png.
inline Image shootScene(const std::string& name, float at, const std::string& script, int width, int height) {
    ScreenshotOptions so;
    so.width = width;
    so.height = height;
    so.path = gfx::testing::outDir() + "/" + name + ".png";
    so.at = at;
    so.offscreen = true;
    so.dataDir = std::string(NR_SOURCE_DIR) + "/data";
    std::string err;
    auto session = ScreenshotSession::create(so, &err);
    EXPECT_NE(session, nullptr) << err;
    if (!session) return {};
    RunnerOptions opt;
    opt.dataRoots = {so.dataDir};
    opt.displayWidth = width;
    opt.displayHeight = height;
    opt.afterFrame = [&session](Engine& e) { session->afterFrame(e); };
    std::ostringstream log;
    ScenarioRunner runner(opt, log);
    ScenarioResult r = runner.runText(script, name);
    EXPECT_EQ(r.failed, 0) << log.str();
    EXPECT_FALSE(r.parseError) << log.str();
    EXPECT_TRUE(session->written()) << name << ": " << session->error();
    Image img;
    EXPECT_TRUE(gfx::loadImageFile(so.path, img, &err)) << err;
    EXPECT_EQ(img.width, width);
    EXPECT_EQ(img.height, height);
    return img;
}

}  // namespace nr::storyshots
