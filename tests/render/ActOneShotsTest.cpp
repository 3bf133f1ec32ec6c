// Pictures of the first act's key moments ("Level1" to "Level4"), taken as `nightreel --screenshot`
// takes them (a scenario script plays the shipped scene while an offscreen renderer draws), saved
// under $NR_RENDER_OUT (default /tmp/nightreel-render) as level1_*.png .. level4_*.png for a person to look at. The
// checks are what a player would complain about first: a black screen, an unreadable board, a film
// with the touch controls over it, a recording that does not show what only the tape sees.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "StoryShots.h"
#include "app/ScenarioRunner.h"
#include "engine/platform/Screenshot.h"

namespace nr {
namespace {

using namespace storyshots;

Image shoot(const std::string& name, float at, const std::string& script, int width = 1280, int height = 720) {
    return shootScene(name, at, script, width, height);
}

// After the film, the captions and the task: the lodge across the yard, its door lamp lit.
TEST(Level1Shots, TheLodgeAcrossTheYard) {
    Image img = shoot("level1_yard", 36,
                      "prefs set-int NewLeng 2\nstart Level1\nadvance 10\nmove Player 0 0 24\nadvance 27\n"
                      "expect active HUD/Captions/Text3 no\n");
    ASSERT_FALSE(img.empty());
    PixelStats all = gfx::measure(img);
    EXPECT_GT(luma(all), 8) << "a night yard, not a black screen";
    EXPECT_GT(luma(gfx::measure(img, 330, 310, 620, 110)), 25) << "the lodge's front, lit";
    EXPECT_GT(all.maxLuma, 200) << "the lamp over the lodge door";
    EXPECT_GT(all.lumaStdDev, 10);
}

// Pavel's board in Russian: a pale panel with dark writing, the tabs above.
TEST(Level1Shots, PavelsBoardInRussian) {
    Image img = shoot("level1_board_ru", 12,
                      "prefs set-int NewLeng 1\nstart Level1\nadvance 10\nmove Player -5 0 45\ncall Player SetYaw -90\n"
                      "frames 3\ntap Story/Board\nframes 2\ntap HUD/CaseBoard/Panel/Tab2\nadvance 2\n"
                      "expect active HUD/CaseBoard/Panel/ZamOK2/Text/RU yes\n");
    ASSERT_FALSE(img.empty());
    Box text{250, 330, 780, 110};
    EXPECT_GT(luma(gfx::measure(img, text.x, text.y, text.w, text.h)), 80) << "the board's paper";
    EXPECT_GT(countPixels(img, text, dark), 3000) << "the hint written on it";
}

// The finale: Alice at the pillar by candlelight, no touch controls over the film.
TEST(Level1Shots, TheFinaleFilm) {
    Image img = shoot("level1_finale", 22,
                      "prefs set-int NewLeng 2\nstart Level1\nadvance 10\nmove Player 0 0 62.2\nadvance 13\n"
                      "expect active Finale/FinaleCamera yes\n");
    ASSERT_FALSE(img.empty());
    // Alice stands pale in the middle of the picture.
    auto pale = [](int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b > 90; };
    EXPECT_GT(countPixels(img, Box{540, 250, 200, 350}, pale), 2500) << "Alice at the pillar";
    // The pause button's corner holds no button.
    EXPECT_LT(luma(gfx::measure(img, 1180, 20, 80, 80)), 40) << "no pause button over the film";
}

// Recording in the lodge's hall: what only the tape sees, the footprints, glow green.
TEST(Level1Shots, FootprintsOnTape) {
    Image img = shoot("level1_tape", 12,
                      "prefs set-int NewLeng 2\nprefs set-int BatteryCount 1\nprefs set-float BatteryCharge 200\n"
                      "start Level1\nadvance 10\nmove Player 0 0 40.6\ncall Player SetYaw 0\nframes 2\n"
                      "tap Player/CineCamera/Overlay/Record\nadvance 2\nexpect active Story/OnTape yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(countPixels(img, Box{300, 400, 680, 320}, [](int r, int g, int b) { return g > 200 && g > r + 40; }), 200)
        << "footprints";
}

// "Level2"'s film: the camera goes round Max at the sanatorium's gate.
TEST(Level2Shots, TheFilmAtTheGate) {
    Image img = shoot("level2_film", 6, "prefs set-int NewLeng 2\nstart Level2\nadvance 8\nexpect active Film/Max yes\n");
    ASSERT_FALSE(img.empty());
    PixelStats all = gfx::measure(img);
    EXPECT_GT(luma(all), 10) << "the courtyard by moonlight";
    // Max stands dark against the lit ground in the middle of the picture.
    EXPECT_GT(countPixels(img, Box{500, 300, 280, 300}, dark), 8000) << "Max";
    EXPECT_GT(all.lumaStdDev, 12);
}

// The doctor's computer asks for its disk: the dialog is written over the office.
TEST(Level2Shots, TheComputerAsksForTheDisk) {
    Image img = shoot("level2_computer", 17,
                      "prefs set-int NewLeng 2\nstart Level2\nadvance 15\nmove Player -8.5 0 21.5\ncall Player SetYaw -150\n"
                      "frames 2\ntap Story/Computer\nadvance 3\nexpect active HUD/Computer/Start/ENG yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(countPixels(img, Box{380, 205, 520, 70}, bright), 1500) << "the computer's dialog";
    EXPECT_GT(luma(gfx::measure(img)), 20) << "the lit office";
}

// Recording in the ward, in Russian: on tape the patients still lie in their beds.
TEST(Level2Shots, PatientsOnTapeInRussian) {
    Image img = shoot("level2_ward_ru", 20,
                      "prefs set-int NewLeng 1\nprefs set-int BatteryCount 1\nprefs set-float BatteryCharge 200\nstart Level2\n"
                      "advance 15\nset-active Doors/WardGrate off\nmove Player 0 0 27\nframes 2\ntap Doors/WardDoor/Leaf/Panel\n"
                      "advance 1.5\nmove Player 0 0 29.5\ncall Player SetYaw 30\nframes 2\ntap Player/CineCamera/Overlay/Record\n"
                      "advance 4\nexpect active Story/OnTape yes\nexpect active HUD/Captions/Text1/RU yes\n");
    ASSERT_FALSE(img.empty());
    auto green = [](int r, int g, int b) { return g > 90 && g > r + 30 && g > b + 30; };
    EXPECT_GT(countPixels(img, Box{0, 150, 1280, 500}, green), 120000) << "night vision";
    auto red = [](int r, int g, int b) { return r > 170 && g < 110 && b < 110; };
    EXPECT_GT(countPixels(img, Box{560, 76, 160, 40}, red), 150) << "REC";
}

// "Level3"'s doll scare: the scare camera at the playroom's door, the doll walking at it, then its face.
TEST(Level3Shots, TheDollScare) {
    const std::string walk = "prefs set-int NewLeng 2\nstart Level3\nadvance 11\nmove Player -7.3 0 23\nframes 2\n"
                             "tap Doors/PlayroomDoor/Leaf/Panel\nadvance 1.5\nmove Player -10 0 23\nadvance 12\n"
                             "expect active Story/Kukla3 yes\n";
    Image far = shoot("level3_doll", 18, walk);
    ASSERT_FALSE(far.empty());
    auto pale = [](int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b > 90; };
    EXPECT_GT(countPixels(far, Box{560, 300, 160, 120}, pale), 300) << "the doll's face across the playroom";
    Image near = shoot("level3_doll_face", 22.6, walk);
    ASSERT_FALSE(near.empty());
    EXPECT_GT(countPixels(near, Box{480, 150, 320, 300}, pale), 20000) << "its face fills the picture";
    EXPECT_GT(countPixels(near, Box{520, 200, 240, 80}, dark), 3000) << "its eyes";
}

// "Level4": the film down the crypt's corridor by candlelight, and the apparition's capture through
// its noise.
TEST(Level4Shots, TheCryptAndTheCapture) {
    Image film = shoot("level4_film", 8, "prefs set-int NewLeng 2\nstart Level4\nadvance 9\nexpect active Film/CamIntro yes\n");
    ASSERT_FALSE(film.empty());
    EXPECT_GT(luma(gfx::measure(film, 400, 100, 480, 400)), 25) << "the corridor lit by its candles";
    auto warm = [](int r, int g, int b) { return r > g + 15 && g > b; };
    EXPECT_GT(countPixels(film, Box{300, 100, 680, 400}, warm), 20000) << "candlelight";
    Image capture = shoot("level4_capture", 26.5,
                          "prefs set-int NewLeng 2\nprefs set-int BatteryCount 1\nprefs set-float BatteryCharge 200\n"
                          "start Level4\nadvance 20\nset-active Doors/IronDoorLocked off\nset-active Doors/IronDoor on\n"
                          "move Player 0 0 29.2\nframes 2\ntap Doors/IronDoor/Leaf/Panel\nadvance 1.5\nmove Player 0 0 31.6\n"
                          "frames 3\ntap Player/CineCamera/Overlay/Record\nadvance 3\nmove Player 0 0 37.8\nadvance 4\n"
                          "expect active Story/Capture/HorrorCamera yes\n");
    ASSERT_FALSE(capture.empty());
    // Her pale shape fills the middle of the picture, under heavy noise.
    auto pale = [](int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b > 110; };
    EXPECT_GT(countPixels(capture, Box{440, 200, 400, 400}, pale), 25000) << "Alice, close";
    EXPECT_GT(gfx::measure(capture).lumaStdDev, 30) << "the noise";
}

// On a long phone held sideways (20:9), in both languages: each level's opening is lit and its first
// caption is written, not cut off at the edges.
TEST(ActOneShots, EachLevelOnALongPhoneInBothLanguages) {
    struct Case { const char* level; float at; const char* caption; };
    const Case cases[] = {{"Level1", 10.5f, "HUD/Captions/Text0"}, {"Level2", 16.5f, "HUD/Captions/Text0"},
                          {"Level3", 12.5f, "HUD/Captions/Text0"}, {"Level4", 22.8f, "HUD/Captions/Text0"}};
    for (const Case& c : cases)
        for (int leng : {1, 2}) {
            std::string name = std::string("act1_phone_") + c.level + (leng == 1 ? "_ru" : "_en");
            std::string script = "prefs set-int NewLeng " + std::to_string(leng) + "\nstart " + c.level + "\nadvance " +
                                 std::to_string(c.at + 0.5f) + "\nexpect active " + c.caption + (leng == 1 ? "/RU" : "/ENG") +
                                 " yes\n";
            Image img = shoot(name, c.at, script, 1600, 720);
            ASSERT_FALSE(img.empty()) << name;
            EXPECT_EQ(img.width, 1600) << name;
            EXPECT_GT(luma(gfx::measure(img)), 8) << name << ": not a black screen";
            // The caption sits in its band above the middle of the screen, clear of the move stick and
            // the run button, away from the edges.
            EXPECT_GT(countPixels(img, Box{400, 120, 800, 140}, bright), 800) << name << ": the caption";
            EXPECT_LT(countPixels(img, Box{0, 120, 60, 140}, bright), 50) << name << ": nothing cut at the left edge";
        }
}

}  // namespace
}  // namespace nr
