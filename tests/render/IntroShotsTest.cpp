// Pictures of "Intro"'s key moments, taken the way `nightreel --screenshot` takes them: a scenario
// script plays the shipped scene while an offscreen renderer draws every frame, and the frame at
// the chosen time is saved ($NR_RENDER_OUT, default /tmp/nightreel-render, intro_*.png) for a
// person to look at. The checks are what a person would complain about first: a picture too dark
// to read, a caption or note whose text is not drawn, a recording without its overlay.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "StoryShots.h"
#include "app/ScenarioRunner.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Image.h"

namespace nr {
namespace {

using namespace storyshots;

Image shoot(const std::string& name, float at, const std::string& script) { return shootScene(name, at, script, 1280, 720); }

// The caption band, above the centre of the screen and clear of the touch controls.
constexpr Box kCaption{300, 148, 680, 85};

TEST(IntroShots, OpeningCaptionOverTheHall) {
    Image img = shoot("intro_captions", 6,
                      "prefs set-int NewLeng 2\nstart Intro\nadvance 6.5\n"
                      "expect active HUD/Captions/Text1/ENG yes\n");
    ASSERT_FALSE(img.empty());
    // The second caption is on screen, drawn as text: many bright pixels over a dark ground.
    EXPECT_GT(countPixels(img, kCaption, bright), 1500) << "caption text";
    EXPECT_GT(countPixels(img, kCaption, dark), 10000) << "caption sits on the dark room";
    // The hall and corridor are dim, not black: the walls either side can be made out.
    PixelStats left = gfx::measure(img, 90, 120, 240, 260);
    PixelStats right = gfx::measure(img, 880, 120, 160, 260);
    EXPECT_GT(luma(left), 18) << "left wall";
    EXPECT_GT(luma(right), 18) << "right wall";
    EXPECT_GT(gfx::measure(img).lumaStdDev, 15) << "a room, not a flat fill";
    // The screen fader has cleared by then.
    EXPECT_LT(luma(gfx::measure(img)), 120);
}

TEST(IntroShots, CaptionInRussian) {
    Image img = shoot("intro_captions_ru", 2.5,
                      "prefs set-int NewLeng 1\nstart Intro\nadvance 3\n"
                      "expect active HUD/Captions/Text0/RU yes\nexpect active HUD/Captions/Text0/ENG no\n");
    ASSERT_FALSE(img.empty());
    // Half-cleared fader: the caption is still readable above it.
    EXPECT_GT(countPixels(img, kCaption, [](int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b > 120; }),
              1200);
}

TEST(IntroShots, LitKitchen) {
    Image img = shoot("intro_kitchen", 25,
                      "prefs set-int NewLeng 2\nstart Intro\nadvance 0.5\nmove Player -1.6 0 4.7\n"
                      "call Player SetYaw -40\nadvance 25\nexpect active HUD/Captions/Text3 no\n");
    ASSERT_FALSE(img.empty());
    PixelStats all = gfx::measure(img);
    // Lit, but still a night room: readable, far from washed out.
    EXPECT_GT(luma(all), 35);
    EXPECT_LT(luma(all), 140);
    EXPECT_GT(all.maxLuma, 220) << "the lamp's hot spot on the ceiling";
    EXPECT_GT(all.lumaStdDev, 25);
    // Alice's note glows on the table in the middle of the picture.
    EXPECT_GT(countPixels(img, Box{560, 500, 160, 60}, bright), 200) << "the note on the table";
}

TEST(IntroShots, NoteReadOnTheSpot) {
    Image img = shoot("intro_note", 4,
                      "prefs set-int NewLeng 2\nstart Intro\nadvance 1\ntap Story/Note\nadvance 4\n"
                      "expect active Story/Note/Open/ENG yes\n");
    ASSERT_FALSE(img.empty());
    // The sheet covers the middle of the screen, pale, with dark handwriting on it.
    Box body{370, 200, 540, 300};
    PixelStats paper = gfx::measure(img, body.x, body.y, body.w, body.h);
    EXPECT_GT(luma(paper), 150) << "paper";
    EXPECT_GT(countPixels(img, body, dark), 2500) << "the note's text";
    // The room behind is dimmed.
    EXPECT_LT(luma(gfx::measure(img, 0, 0, 250, 720)), 60);
}

TEST(IntroShots, RecordingInTheStudy) {
    // After the captions and the controls hint have gone, so the picture is the camera's alone.
    Image img = shoot("intro_recording", 26,
                      "prefs set-int NewLeng 2\nstart Intro\nadvance 0.5\ntap Story/Battery\ntap Story/Key\nframes 2\n"
                      "tap Doors/StudyDoor/Leaf/Panel\nadvance 1.5\nmove Player 0 0 15.2\nadvance 1\n"
                      "tap Player/CineCamera/Overlay/Record\nadvance 24\n"
                      "expect field Player/CineCamera CineCamera.isActive yes\n");
    ASSERT_FALSE(img.empty());
    auto red = [](int r, int g, int b) { return r > 170 && g < 90 && b < 90; };
    auto green = [](int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 40; };
    // "REC" in red under the timer, the battery gauge in green at the top left.
    EXPECT_GT(countPixels(img, Box{560, 76, 160, 40}, red), 150) << "REC";
    EXPECT_GT(countPixels(img, Box{45, 25, 115, 45}, green), 1500) << "battery gauge";
    // The timer runs: its digits are drawn.
    EXPECT_GT(countPixels(img, Box{540, 25, 200, 46}, bright), 400) << "timer";
    // The viewfinder's corner marks.
    EXPECT_GT(countPixels(img, Box{25, 100, 70, 70}, bright), 300) << "viewfinder corner";
    // What only the tape sees: the footprints glow green on the study floor.
    EXPECT_GT(countPixels(img, Box{380, 420, 520, 300}, [](int r, int g, int b) { return g > 200 && g > r + 40; }),
              300)
        << "footprints";
    // Dark study, but not a black screen.
    EXPECT_GT(luma(gfx::measure(img, 0, 150, 1280, 400)), 12);
}

}  // namespace
}  // namespace nr
