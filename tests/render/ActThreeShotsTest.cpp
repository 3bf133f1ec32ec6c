// Pictures of the last act's key moments ("Level9" to "Level11") and of the epilogue "END", taken as
// `nightreel --screenshot` takes them at a phone's size (a scenario script plays the shipped scene
// while an offscreen renderer draws), saved under $NR_RENDER_OUT (default /tmp/nightreel-render) as
// level9_*.png .. level11_*.png and end_*.png for a person to look at. The checks are what a player
// would complain about first: a black screen, a film without its people, an ending the tape does not take.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "StoryShots.h"
#include "app/ScenarioRunner.h"
#include "engine/platform/Screenshot.h"

namespace nr {
namespace {

using namespace storyshots;

constexpr int kW = 1280, kH = 590;  // a phone held sideways (19.5:9)

Image shoot(const std::string& name, float at, const std::string& script) { return shootScene(name, at, script, kW, kH); }

// The epilogue at 30 s: the house at dawn, Max and Alice on the path between the gate posts.
TEST(EndShots, MaxAndAliceLeaveTheHouse) {
    Image img = shoot("end_gate", 30, "prefs set-int NewLeng 2\nstart END\nadvance 31\nexpect active Cards/L1 no\n");
    ASSERT_FALSE(img.empty());
    PixelStats all = gfx::measure(img);
    EXPECT_GT(luma(all), 15) << "a grey dawn, not a black screen";
    EXPECT_GT(luma(gfx::measure(img, 470, 120, 340, 160)), 60) << "the house's front";
    // Max (his coat blue-grey) and Alice (hers warm brown) walk down the path, in front of the pale wall.
    EXPECT_GT(countPixels(img, Box{540, 260, 90, 180}, [](int r, int g, int b) { return b > r + 8 && r < 110; }), 1200) << "Max";
    EXPECT_GT(countPixels(img, Box{630, 260, 70, 170}, [](int r, int g, int b) { return r > b + 15 && r > 60; }), 200) << "Alice";
}

// The epilogue's last moment, in Russian: the pale woman in the upstairs window, its glass cracked.
TEST(EndShots, TheWomanInTheWindow) {
    Image img = shoot("end_window", 50.2, "prefs set-int NewLeng 1\nstart END\nadvance 50.3\nexpect active Mon yes\n"
                                          "expect active Steklo yes\nexpect active Cards/L2 no\n");
    ASSERT_FALSE(img.empty());
    // The window glows cold in the upper middle; the rest of the front stays dim.
    auto cold = [](int r, int g, int b) { return b > 120 && b > r + 20; };
    EXPECT_GT(countPixels(img, Box{600, 240, 80, 70}, cold), 400) << "the lit window";
    EXPECT_GT(countPixels(img, Box{600, 240, 80, 70}, [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; }), 30)
        << "her white shift and the cracks";
    EXPECT_LT(countPixels(img, Box{470, 340, 100, 60}, cold), 50) << "the other windows stay dark";
}

// "Level9": the divining candle lit between the bathhouse's two mirrors, in Russian.
TEST(Level9Shots, TheCandleBetweenTheMirrors) {
    Image img = shoot("level9_divination", 25.5,
                      "prefs set-int NewLeng 1\nstart Level9\nadvance 24\nmove Player -19 0 4.6\ncall Player SetYaw 0\n"
                      "call Story/Candle Show\nadvance 1.5\nexpect active Story/Divination yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img)), 8) << "candlelight, not a black screen";
    EXPECT_GT(countPixels(img, Box{560, 360, 160, 130}, [](int r, int g, int b) { return r > 170 && r > b + 60; }), 15)
        << "the candle's flame";
    EXPECT_GT(countPixels(img, Box{500, 200, 280, 200}, [](int r, int g, int b) { return b > 90 && b >= r; }), 1500)
        << "the far mirror's glass";
}

// "Level9": the pond run out, the bride standing in the mud, seen from the jetty's end.
TEST(Level9Shots, TheBrideInThePond) {
    Image img = shoot("level9_bride", 30.8,
                      "prefs set-int NewLeng 2\nstart Level9\nadvance 24\nmove Player -2 0 26.2\ncall Player SetYaw -20\n"
                      "set-active Story/Lever on\ncall Story/Lever TouchPl\nset-active Story/Drained on\nadvance 7\n"
                      "expect active Story/Bottom/Bride yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img)), 10) << "the grey before dawn, not a black screen";
    EXPECT_GT(countPixels(img, Box{340, 350, 100, 140}, [](int r, int g, int b) { return r > 160 && g > 165 && b > 180; }), 300)
        << "her pale shift in the mud, lit cold";
}

// "Level10": in the store, on tape only, her hand mirror glints on the sacks.
TEST(Level10Shots, TheHandMirrorOnTape) {
    const std::string walk = "prefs set-int NewLeng 2\nprefs set-int BatteryCount 3\nprefs set-float BatteryCharge 150\n"
                             "prefs set-float Time 300\nstart Level10\nadvance 20\nset-active Doors/StoreLocked off\n"
                             "set-active Doors/StoreDoor on\nmove Player 2.6 0 23.2\ncall Player SetYaw 0\nadvance 0.5\n";
    Image eye = shoot("level10_store", 22, walk + "advance 1.6\nexpect active Story/OnTape no\n");
    Image tape = shoot("level10_tape", 22, walk + "tap Player/CineCamera/Overlay/Record\nadvance 1.6\nexpect active Story/OnTape yes\n");
    ASSERT_FALSE(eye.empty());
    ASSERT_FALSE(tape.empty());
    auto glint = [](int r, int g, int b) { return g > 200 && g > r + 40; };
    EXPECT_GT(countPixels(tape, Box{560, 380, 240, 130}, glint), 40) << "the mirror's glass on the sacks, on tape";
    EXPECT_LT(countPixels(eye, Box{560, 380, 240, 130}, glint), 5) << "nothing on the sacks to the eye";
}

// "Level11", in Russian: Alice before the great mirror, seen through the wall of glass that keeps Max from her.
TEST(Level11Shots, AliceBehindTheGlass) {
    Image img = shoot("level11_glass", 16.3, "prefs set-int NewLeng 1\nstart Level11\nadvance 15\nmove Player 0 0 31.5\n"
                                             "call Player SetYaw 0\nadvance 1.5\nexpect active Story/GlassWall yes\n");
    ASSERT_FALSE(img.empty());
    auto cold = [](int r, int g, int b) { return b > 150 && b > r + 30; };
    EXPECT_GT(countPixels(img, Box{550, 190, 180, 180}, cold), 2500) << "the great mirror's glow, through the glass";
    EXPECT_GT(countPixels(img, Box{615, 290, 50, 80}, dark), 800) << "Alice's dark shape before it";
}

// Grain: the mean brightness step between neighbouring pixels (a clean dark picture has little).
double grain(const Image& img) {
    double sum = 0;
    long n = 0;
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x + 1 < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            const std::uint8_t* q = img.pixel(x + 1, y);
            sum += std::abs((0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) - (0.2126 * q[0] + 0.7152 * q[1] + 0.0722 * q[2]));
            ++n;
        }
    return n ? sum / n : 0;
}

// "Level11"'s end: the tape takes the picture, noise over the gallery, and the pause button gone.
TEST(Level11Shots, TheTapeTakesThePicture) {
    const std::string walk = "prefs set-int NewLeng 2\nstart Level11\nadvance 15\n";
    Image before = shoot("level11_gallery", 16.2, walk + "advance 1.3\nexpect active TapeProps/SHUM no\n");
    Image after = shoot("level11_end", 16.2, walk + "set-active LevelEnd on\nadvance 1.3\n"
                                                    "expect active TapeProps/SHUM yes\nexpect field Player/Camera TapeDistortion.enabled yes\n");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_GT(luma(gfx::measure(before)), 10) << "the gallery, lit";
    EXPECT_GT(grain(after), grain(before) * 1.5 + 1) << "grain and scratches over the picture";
    EXPECT_GT(luma(gfx::measure(before, 1195, 18, 60, 68)), luma(gfx::measure(after, 1195, 18, 60, 68)) + 15)
        << "no pause button once the ending runs";
}

}  // namespace
}  // namespace nr
