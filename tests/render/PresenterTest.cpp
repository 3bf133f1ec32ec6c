// The presenter draws scenes from their components: the pictures a player would see, offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cmath>

#include "RenderTestUtil.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "game/ScreenFade.h"

namespace nr {
namespace {

using gfx::testing::gpu;

// Builds a fresh engine and presenter for each test on the renderer that gpu() supplies. A test
// opens a scene, steps it with frames(), then calls shot(), which draws. presenter->stats() is
// read after shot() so that it describes that draw.
class Presenting : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so without a renderer nothing
        // below dereferences null.
        ASSERT_NE(gpu().renderer, nullptr) << gpu().error;
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_TEST_DIR) + "/render/scenes", std::string(NR_SOURCE_DIR) + "/data"};
        engine = std::make_unique<Engine>(cfg);
        // The fixed pixel positions in most tests belong to this 480 x 270 picture, with y counted
        // down from the top.
        engine->setDisplay(480, 270);
        presenter = std::make_unique<Presenter>(*gpu().renderer);
    }
    // Draws before reading back, so the image shows the engine's current state. A PNG that cannot
    // be saved fails the test, but the image is still returned.
    gfx::Image shot(const char* name) {
        presenter->draw(*engine);
        gfx::Image img = gpu().renderer->readPixels();
        std::string err;
        EXPECT_TRUE(gfx::savePng(gfx::testing::outDir() + "/" + name + ".png", img, &err)) << err;
        return img;
    }
    // Game time moves in fixed steps of 1/60 s, so 30 frames are half a second on any machine.
    // Nothing is drawn here.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60);
    }
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Presenter> presenter;
};

// Rec. 709 brightness weights; they add up to 1, so an even grey of 100 gives 100.
double luma(const gfx::PixelStats& s) { return 0.2126 * s.r + 0.7152 * s.g + 0.0722 * s.b; }

TEST_F(Presenting, LitRoomFromSceneData) {
    ASSERT_TRUE(engine->openScene("RenderRoom"));
    frames(30);
    gfx::Image img = shot("scene_lit_room");
    const Presenter::Stats& st = presenter->stats();
    EXPECT_TRUE(st.camera);
    EXPECT_EQ(st.lights, 2);
    EXPECT_EQ(st.meshes, 8) << "the inactive one is not drawn";
    EXPECT_EQ(st.effects, 0) << "every effect is switched off";
    EXPECT_GT(st.particles, 5);
    EXPECT_EQ(st.widgets, 2);
    EXPECT_EQ(img.width, 480);
    gfx::PixelStats all = gfx::measure(img);
    EXPECT_GT(all.lumaStdDev, 12);
    EXPECT_LT(luma(all), 110);
    // The caption at the top in light grey, the green gauge half filled at the bottom left.
    EXPECT_GT(gfx::measure(img, 160, 10, 160, 30).maxLuma, 150);
    // The bytes are in RGBA order, so [1] is green. x = 30 lies in the filled half of the gauge
    // and x = 80 beyond it.
    const std::uint8_t* gauge = img.pixel(30, 243);
    EXPECT_GT(gauge[1], 180);
    EXPECT_LT(img.pixel(80, 243)[1], 120) << "right of the half-filled gauge";
}

TEST_F(Presenting, NightVisionAndOtherEffectsFollowTheirComponents) {
    ASSERT_TRUE(engine->openScene("RenderRoom"));
    frames(10);
    Object* cam = engine->scene()->find("PlayerCamera");
    gfx::Image plain = shot("scene_plain");
    cam->get<NightVision>()->setEnabled(true);
    frames(1);
    gfx::Image nv = shot("scene_night_vision");
    EXPECT_EQ(presenter->stats().effects, 1);
    gfx::PixelStats s = gfx::measure(nv, 0, 40, 480, 230);  // below the caption
    EXPECT_GT(s.g, 40);
    // Brightness alone would not show the tint: green has to be over twice red and over twice
    // blue.
    EXPECT_GT(s.g, 2 * s.r);
    EXPECT_GT(s.g, 2 * s.b);
    // Switched off again so that the next effect count is 2, not 3.
    cam->get<NightVision>()->setEnabled(false);
    cam->get<NoiseAndScratches>()->setEnabled(true);
    cam->get<TapeDistortion>()->setEnabled(true);
    frames(1);
    gfx::Image tape = shot("scene_noise_tape");
    EXPECT_EQ(presenter->stats().effects, 2);
    double d = 0;
    // Mean absolute difference per byte over two pictures of equal size. Alpha is in the average
    // too, so if it stays the same the colour bytes must differ by more than 13.3 on average to
    // pass 10.
    for (size_t i = 0; i < tape.rgba.size(); ++i) d += std::abs(int(tape.rgba[i]) - int(plain.rgba[i]));
    EXPECT_GT(d / tape.rgba.size(), 10) << "grain of 0.5 to 1 and the tape change the picture a lot";
}

TEST_F(Presenting, FaderAtFullAlphaBlacksOutEverything) {
    ASSERT_TRUE(engine->openScene("RenderFaded"));
    frames(1);  // the fader's start clears from black
    engine->shared<ScreenFade>().darken(0.5f);
    frames(60);
    gfx::Image img = shot("scene_faded_black");
    EXPECT_GT(presenter->stats().guiCommands, 0);
    EXPECT_LE(gfx::measure(img).maxLuma, 1.0) << "world and widgets are under the fader";
    // Clearing at speed 0.5 gives the picture back within 2 s.
    engine->shared<ScreenFade>().clear(0.5f);
    // A full fade at 0.5 a second takes 2 s, which is 120 frames; the other five are slack.
    frames(125);
    gfx::Image clear = shot("scene_faded_clear");
    EXPECT_GT(gfx::measure(clear).maxLuma, 100);
}

TEST_F(Presenting, LowerRenderResolutionKeepsTheGuiInPlace) {
    ASSERT_TRUE(engine->openScene("RenderRoom"));
    engine->setResolution(240, 135, true);
    frames(2);
    gfx::Image img = shot("scene_half_resolution");
    EXPECT_EQ(img.width, 240);
    EXPECT_EQ(img.height, 135);
    // Half of (30, 243), the gauge pixel checked at full size, is (15, 121.5).
    EXPECT_GT(img.pixel(15, 121)[1], 180) << "the gauge scaled with the picture";
}

TEST_F(Presenting, NoCameraDrawsOnlyTheGui) {
    ASSERT_TRUE(engine->openScene("RenderRoom"));
    engine->scene()->find("PlayerCamera")->setActive(false);
    frames(1);
    gfx::Image img = shot("scene_no_camera");
    EXPECT_FALSE(presenter->stats().camera);
    // Rows 60 to 209 lie between the caption above and the gauge below, so light here would come
    // from the world.
    EXPECT_LT(gfx::measure(img, 0, 60, 480, 150).maxLuma, 2) << "no world without a camera";
    EXPECT_GT(gfx::measure(img, 160, 10, 160, 30).maxLuma, 150) << "the caption still shows";
}

TEST_F(Presenting, GltfModelFromTheModelsFolder) {
    ASSERT_TRUE(engine->openScene("RenderModel"));
    frames(1);
    gfx::Image img = shot("scene_gltf_model");
    EXPECT_EQ(presenter->stats().meshes, 1);
    // The 2 m panel 4 m away fills the middle of the view: orange there, the clear colour around.
    const std::uint8_t* mid = img.pixel(240, 135);
    EXPECT_GT(mid[0], 240);
    EXPECT_NEAR(mid[1], 128, 3);
    EXPECT_LT(mid[2], 5);
    const std::uint8_t* side = img.pixel(40, 135);
    EXPECT_LT(side[0], 5);
    EXPECT_GT(side[2], 70);
    // Half the panel's width is 1 m at 4 m: tan(half angle) = 0.25, a quarter of the half-height.
    int left = 0;
    while (left < 240 && img.pixel(left, 135)[0] < 128) ++left;
    // With a half angle of 30 degrees this is 240 - 0.25 / 0.577 x 135 = 181.5. If no orange is
    // found the scan stops at 240 and the check fails.
    float expected = 240 - 0.25f / std::tan(30 * kDeg2Rad) * 135;
    EXPECT_NEAR(left, expected, 2);
    // The button without a sprite of its own draws as a framed box.
    gfx::PixelStats button = gfx::measure(img, 390, 210, 40, 20);
    EXPECT_GT(button.r + button.g + button.b, 3 * 25);
}

// [SECTION] The command line ----------------------------------------------------------------

std::string nightreelBinary() {
    namespace fs = std::filesystem;
    // Calls that take ec report file errors through it and do not throw. If the link cannot be
    // read, self is empty, the loop is skipped and the result is an empty string.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Climbs from the folder of the running test, so the working directory does not matter:
    // /b/tests/run looks in /b/tests, then in /b. The root folder itself is not tried.
    for (fs::path p = self.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_regular_file(p / "nightreel", ec)) return (p / "nightreel").string();
    return {};
}

// One run of the binary. underXvfb chooses a window on a virtual X server; without it the command
// gets --offscreen.
struct CliCase {
    const char* name;
    bool underXvfb;
    const char* scene;    // from the fixture folder, or the shipped data when it is not there
    double minSpread;     // brightness spread that shows the picture is there
    const char* at;       // game time of the picture
};

TEST(ScreenshotCommand, WritesThePictureOffscreenAndInAWindow) {
    std::string bin = nightreelBinary();
    ASSERT_FALSE(bin.empty()) << "the nightreel binary sits beside the tests";
    bool haveXvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    std::string fixtures = std::string(NR_TEST_DIR) + "/render/scenes";
    // A store of its own: the player's is never touched by a test.
    std::string prefs = ::testing::TempDir() + "/nr_screenshot_prefs.json";
    for (CliCase c : {CliCase{"offscreen", false, "RenderRoom", 10, "0.5"}, CliCase{"xvfb", true, "RenderRoom", 10, "0.5"},
                      CliCase{"main_menu", false, "MainMenu", 4, "4"}}) {
        // Missing xvfb-run counts as a failure, not a skip, and the remaining cases still run.
        if (c.underXvfb && !haveXvfb) {
            ADD_FAILURE() << "xvfb-run is missing (the setup installs xvfb)";
            continue;
        }
        std::string out = gfx::testing::outDir() + "/cli_" + c.name + ".png";
        // A picture left by an earlier run could otherwise satisfy the checks even if this run
        // wrote nothing.
        std::filesystem::remove(out);
        // Paths sit in single quotes for the shell, so they may hold spaces but no single quote.
        // xvfb-run -a picks a free display number, which avoids a clash with a server already
        // running.
        std::string cmd = std::string(c.underXvfb ? "xvfb-run -a -s '-screen 0 1024x768x24' " : "") + "'" + bin +
                          "' --scenes '" + fixtures + "' --scene " + c.scene + " --size 400x225 --prefs '" + prefs + "' --quiet" +
                          " --screenshot '" + out + "' --at " + c.at + (c.underXvfb ? "" : " --offscreen") + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        gfx::Image img;
        std::string err;
        ASSERT_TRUE(gfx::loadImageFile(out, img, &err)) << c.name << ": " << err;
        EXPECT_EQ(img.width, 400) << c.name;
        EXPECT_EQ(img.height, 225) << c.name;
        EXPECT_GT(gfx::measure(img).lumaStdDev, c.minSpread) << c.name << ": a picture, not an empty frame";
    }
}

TEST(ScreenshotCommand, ScriptDrivesTheGameUntilThePicture) {
    std::string bin = nightreelBinary();
    ASSERT_FALSE(bin.empty());
    std::string dir = ::testing::TempDir();
    std::string script = dir + "/nv_shot.nrs";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The script advances 0.2 + 1 = 1.2 s of game time. The picture at 0.5 s falls in the
        // second advance, after the camera has been switched off and on again, while 50 s is out
        // of reach.
        std::fputs("start RenderRoom\nadvance 0.2\nset-active PlayerCamera off\nset-active PlayerCamera on\n"
                   "expect active PlayerCamera yes\nadvance 1\n", f);
        // Closing flushes the script to disk before the game process reads it.
        std::fclose(f);
    }
    std::string out = gfx::testing::outDir() + "/cli_script.png";
    std::filesystem::remove(out);
    std::string cmd = "'" + bin + "' --scenes '" + std::string(NR_TEST_DIR) + "/render/scenes' --headless --script '" + script +
                      "' --screenshot '" + out + "' --at 0.5 > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    gfx::Image img;
    std::string err;
    ASSERT_TRUE(gfx::loadImageFile(out, img, &err)) << err;
    EXPECT_EQ(img.width, 1280) << "the script's display size";
    EXPECT_GT(gfx::measure(img).lumaStdDev, 10);
    // A time the script never reaches is a failure, not an empty file.
    std::string late = gfx::testing::outDir() + "/cli_script_late.png";
    std::filesystem::remove(late);
    cmd = "'" + bin + "' --scenes '" + std::string(NR_TEST_DIR) + "/render/scenes' --headless --script '" + script +
          "' --screenshot '" + late + "' --at 50 > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(late));
    // --size is the scripted game's screen too: a phone's 2400 x 1080.
    std::string phone = gfx::testing::outDir() + "/cli_script_phone.png";
    // 600 x 270 has the same 20:9 shape as that phone at a quarter of the size each way.
    cmd = "'" + bin + "' --scenes '" + std::string(NR_TEST_DIR) + "/render/scenes' --headless --script '" + script +
          "' --screenshot '" + phone + "' --at 0.5 --size 600x270 > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    ASSERT_TRUE(gfx::loadImageFile(phone, img, &err)) << err;
    EXPECT_EQ(img.width, 600);
    EXPECT_EQ(img.height, 270);
}

TEST(ScreenshotCommand, NoSoundDeviceIsOneLineNotTheLibrariesNoise) {
    std::string bin = nightreelBinary();
    ASSERT_FALSE(bin.empty());
    // A run that opens the sound device (not headless); this machine may or may not have one.
    std::string out = gfx::testing::outDir() + "/cli_quiet.png";
    std::string errFile = ::testing::TempDir() + "/nr_quiet_stderr.txt";
    // Only stderr is kept, in errFile. Unsetting ALSOFT_LOGLEVEL stops a setting in the caller's
    // environment from making OpenAL Soft print more.
    std::string cmd = "env -u ALSOFT_LOGLEVEL '" + bin + "' --scenes '" + std::string(NR_TEST_DIR) +
                      "/render/scenes' --scene RenderRoom --size 320x180 --prefs '" + ::testing::TempDir() +
                      "/nr_quiet_prefs.json' --screenshot '" + out + "' --at 0.1 --offscreen > /dev/null 2> '" + errFile + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(errFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    EXPECT_EQ(text.find("AL lib"), std::string::npos) << text;
    // An empty stderr would pass the two checks above but fails here.
    EXPECT_NE(text.find("audio: "), std::string::npos) << "the game's own line says what it found:\n" << text;
}

TEST_F(Presenting, FrameStatisticsShowInTheCornerAndInTheLog) {
    ASSERT_TRUE(engine->openScene("RenderRoom"));
    engine->render().showStats = true;
    // 320 steps are about 5.3 s of game time, and the statistics line has to be in the log by
    // then. Each step is drawn too, since the log also reports draw calls.
    for (int i = 0; i < 320; ++i) {
        engine->frame(1.0f / 60);
        presenter->draw(*engine);
    }
    // 16.7 ms is the fixed step of 1/60 s, not the time the machine needed.
    EXPECT_TRUE(log().contains("[stats] frame 16.7 ms on average"));
    EXPECT_TRUE(log().contains("draw calls a frame"));
    gfx::Image with = gpu().renderer->readPixels();
    engine->render().showStats = false;
    // Drawn again without stepping the engine, so the scene stands still between the two pictures.
    presenter->draw(*engine);
    gfx::Image without = gpu().renderer->readPixels();
    // The corner holds the box and its text only while the statistics are on.
    gfx::PixelStats a = gfx::measure(with, 0, 0, 120, 20), b = gfx::measure(without, 0, 0, 120, 20);
    // Adds the change in mean brightness to the change in spread, so an overlay that alters mainly
    // one of them is still noticed.
    EXPECT_GT(std::fabs(luma(a) - luma(b)) + std::fabs(a.lumaStdDev - b.lumaStdDev), 3);
}

}  // namespace
}  // namespace nr
