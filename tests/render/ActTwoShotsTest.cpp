// Pictures of the second act's key moments ("Level5" to "Level8") at a phone's shape (20:9, as a
// 2400x1080 screen at half its size), taken as `nightreel --screenshot --size 1200x540` takes them,
// saved under $NR_RENDER_OUT (default /tmp/nightreel-render) as level5_*.png .. level8_*.png for a
// person to look at. The checks are what a player would complain about first: a black screen, an
// unreadable note, a film with the touch controls over it, a tape that does not show who is on it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "StoryShots.h"
#include "app/ScenarioRunner.h"
#include "engine/platform/Screenshot.h"

namespace nr {
namespace {

using namespace storyshots;

// A 2400x1080 phone at half its size.
Image shoot(const std::string& name, float at, const std::string& script) { return shootScene(name, at, script, 1200, 540); }


// After the film: the nave up to the altar, the candles lit, the pale shape between the pews.
TEST(Level5Shots, TheNaveAfterTheFilm) {
    Image img = shoot("level5_nave", 25, "prefs set-int NewLeng 2\nstart Level5\nadvance 19.5\nmove Player 0 0 3\nadvance 6\n"
                                         "expect active Story/Apparition yes\n");
    ASSERT_FALSE(img.empty());
    PixelStats all = gfx::measure(img);
    EXPECT_GT(luma(all), 8) << "a chapel at night, not a black screen";
    EXPECT_GT(luma(gfx::measure(img, 560, 20, 100, 60)), 45) << "the ceiling over the chandelier, lit";
    EXPECT_GT(luma(gfx::measure(img, 300, 120, 100, 60)), 20) << "the moonlit west wall";
    EXPECT_GT(luma(gfx::measure(img, 775, 265, 32, 50)), luma(gfx::measure(img, 700, 265, 32, 50)) + 15)
        << "the pale shape by the east pews, against the dark between them";
}

// Note 6 read in Russian: Alice's page at the messages' place above the middle, under the caption,
// clear of the move stick, the run button and the record button.
TEST(Level5Shots, AlicesNoteInRussian) {
    Image img = shoot("level5_note_ru", 22.4,
                      "prefs set-int NewLeng 1\nstart Level5\nadvance 21.5\nmove Player -8 0 6.5\nframes 3\ntap Story/Note6\n"
                      "advance 1\nexpect active HUD/Messages/Note6Read/RU yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(countPixels(img, Box{395, 190, 410, 100}, bright), 2500) << "the note's lines";
    EXPECT_GT(countPixels(img, Box{380, 128, 440, 30}, bright), 500) << "the caption above it";
    EXPECT_LT(countPixels(img, Box{170, 300, 860, 100}, bright), 50) << "nothing written below them";
    EXPECT_LT(countPixels(img, Box{240, 190, 130, 100}, bright) + countPixels(img, Box{830, 190, 130, 100}, bright), 50)
        << "the note wrapped narrow, away from the record button";
}

// Alice's tape: the sacristy seen from its corner, Alice standing in it, and no controls over the film.
TEST(Level5Shots, AliceOnHerTape) {
    Image img = shoot("level5_tape", 23.4,
                      "prefs set-int NewLeng 2\nstart Level5\nadvance 19.5\nmove Player -4 0 14.8\nframes 3\ntap Story/Saint/Facing\n"
                      "frames 3\nmove Player -8 0 21\nframes 3\ntap Story/Key\nframes 2\nset-active AI off\n"
                      "move Player 4 0 13\ncall Player SetYaw 90\nframes 3\n"
                      "tap Doors/SacristyDoor/Leaf/Panel\nadvance 1.5\nmove Player 7 0 13\nframes 3\ntap Story/AliceCamera\n"
                      "advance 1\ntap HUD/Play\nadvance 1.5\nexpect active Story/Ending/Alice yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img, 565, 225, 35, 100)), luma(gfx::measure(img, 440, 225, 35, 100)) + 15)
        << "Alice in her white shift, paler than the wall behind her";
    EXPECT_GT(luma(gfx::measure(img)), 12) << "the lit sacristy";
    // The camera overlay's record button (a red disc) and the pause button are hidden for the film.
    EXPECT_LT(countPixels(img, Box{1055, 200, 110, 110}, [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; }), 50)
        << "no record button over her tape";
    EXPECT_LT(gfx::measure(img, 1120, 15, 65, 65).lumaStdDev, 25) << "no pause button over her tape";
}

// St Nicholas turned to the wall: lightning in the nave's high east window lights the wall and the
// pews, against the same view a moment before.
TEST(Level5Shots, LightningAsTheSaintTurns) {
    const std::string before = "prefs set-int NewLeng 2\nstart Level5\nadvance 24\nset-active AI off\n";
    Image dark = shoot("level5_window", 24.7, before + "move Player -1 0 8\ncall Player SetYaw 90\nadvance 1\n");
    Image lit = shoot("level5_lightning", 24.7,
                      before + "move Player -4 0 14.8\nframes 3\ntap Story/Saint/Facing\nframes 2\nmove Player -1 0 8\n"
                               "call Player SetYaw 90\nadvance 0.55\nexpect active Story/Lightning/Okno2 yes\nadvance 1\n");
    ASSERT_FALSE(dark.empty());
    ASSERT_FALSE(lit.empty());
    EXPECT_GT(luma(gfx::measure(lit, 560, 70, 80, 100)), 200) << "the window white with the flash";
    EXPECT_LT(luma(gfx::measure(dark, 560, 70, 80, 100)), 60) << "the window dark before it";
    EXPECT_GT(luma(gfx::measure(lit, 250, 100, 100, 100)), luma(gfx::measure(dark, 250, 100, 100, 100)) + 6)
        << "the nave's wall lit by it";
}

// After the film: the graves by moonlight under the black sky, the hut's lit front to the right.
TEST(Level6Shots, TheChurchyardAfterTheFilm) {
    Image img = shoot("level6_yard", 25, "prefs set-int NewLeng 2\nstart Level6\nadvance 19.5\nmove Player 0 0 3\nadvance 6\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img)), 5) << "a churchyard at night, not a black screen";
    EXPECT_GT(luma(gfx::measure(img, 150, 290, 900, 90)), luma(gfx::measure(img, 150, 100, 900, 80)) + 6)
        << "the moonlit ground and graves under the dark sky";
    EXPECT_GT(gfx::measure(img, 150, 290, 900, 90).lumaStdDev, 8) << "headstones, not a flat ground";
}

// The key taken: in Russian (the watchman's keys' message over the yard), the woman hanging from the
// dead tree by the open grave.
TEST(Level6Shots, TheHangedWomanInRussian) {
    Image img = shoot("level6_hanged_ru", 23.5,
                      "prefs set-int NewLeng 1\nstart Level6\nadvance 19.5\nset-active AI off\nmove Player -3.4 0 16.6\nframes 3\n"
                      "tap Story/Watchman/Search\nframes 2\nmove Player -12 0 25\nframes 3\ntap Story/Key\nframes 2\n"
                      "move Player 4 0 20.6\ncall Player SetYaw -90\nadvance 4\n"
                      "expect active Story/KeyScare/Woman/Hanged yes\nexpect active HUD/Messages/Keys/RU yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img, 595, 200, 20, 60)), luma(gfx::measure(img, 640, 200, 20, 60)) + 12)
        << "her white shift against the night";
}

// Through the gate: on the road she stands in front of Max, through the noise of his camera.
TEST(Level6Shots, SheWaitsOnTheRoad) {
    Image img = shoot("level6_road", 21.9,
                      "prefs set-int NewLeng 2\nstart Level6\nadvance 19.5\nset-active AI off\nmove Player -3.4 0 16.6\nframes 3\n"
                      "tap Story/Watchman/Search\nframes 2\nmove Player -12 0 25\nframes 3\ntap Story/Key\nframes 2\n"
                      "move Player 0 0 32.5\ncall Player SetYaw 0\nframes 3\n"
                      "tap Doors/Gate/Leaf/Panel\nadvance 1.5\nmove Player 0 0 37.5\nadvance 1\n"
                      "expect active Story/Taken/Attack/Elis yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img, 565, 250, 70, 120)), luma(gfx::measure(img, 380, 250, 70, 120)) + 10)
        << "her figure through the noise";
    EXPECT_GT(gfx::measure(img, 150, 100, 900, 80).lumaStdDev, 20) << "the camera's noise over the dark sky";
}

// In the Orlovs' vault, in Russian: the candle by Vera's coffin shows the plaque and the gate's key
// on it, and the watchman's keys stay under the task.
TEST(Level6Shots, TheVaultInRussian) {
    Image img = shoot("level6_vault_ru", 25.5,
                      "prefs set-int NewLeng 1\nstart Level6\nadvance 24\nset-active AI off\nmove Player -3.4 0 16.6\nframes 3\n"
                      "tap Story/Watchman/Search\nframes 2\nmove Player -9.8 0 26\ncall Player SetYaw -100\nadvance 2\n"
                      "expect active HUD/KeysEntry/RU yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img, 680, 400, 60, 20)), luma(gfx::measure(img, 300, 200, 100, 100)) + 25)
        << "the plaque on the coffin, in the candle's light";
    EXPECT_GT(countPixels(img, Box{25, 80, 320, 18}, bright), 200) << "the keys' entry under the task";
}

// The grille's lever pulled: the three mannequins in the middle of the shop, pale against the dark.
TEST(Level7Shots, TheThreeMannequins) {
    Image img = shoot("level7_mannequins", 9.4,
                      "prefs set-int NewLeng 2\nstart Level7\nadvance 8\nset-active AI off\nmove Player -12.8 0 21\nframes 3\n"
                      "tap Story/Handle\nframes 2\nmove Player -4 0 16.5\nframes 3\ntap Story/Lever\nframes 2\n"
                      "move Player 0.5 0 5\ncall Player SetYaw 0\nadvance 1.5\n"
                      "expect active Story/Mannequins yes\n");
    ASSERT_FALSE(img.empty());
    double gap = luma(gfx::measure(img, 420, 275, 20, 70));
    for (int x : {513, 561, 610})
        EXPECT_GT(luma(gfx::measure(img, x, 275, 20, 70)), gap + 15) << "a mannequin at x " << x;
}

// Before the fitting room's mirror, in Russian: her shape in the noise that takes the camera's picture.
TEST(Level7Shots, HerAttackBeforeTheMirror) {
    Image img = shoot("level7_attack_ru", 11.9,
                      "prefs set-int NewLeng 1\nstart Level7\nadvance 8\nset-active AI off\nmove Player -12.8 0 21\nframes 3\n"
                      "tap Story/Handle\nframes 2\nmove Player -4 0 16.5\nframes 3\ntap Story/Lever\nadvance 3\n"
                      "move Player 4 0 16\nframes 3\nmove Player 4 0 19.5\ncall Player SetYaw 0\n"
                      "advance 1\nexpect active Story/Attack/Elis yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img, 530, 170, 140, 200)), luma(gfx::measure(img, 300, 170, 140, 200)) + 8)
        << "the mirror and her before it";
    EXPECT_GT(gfx::measure(img, 150, 100, 300, 60).lumaStdDev, 20) << "the noise over the picture";
}

// Orlov's office opened: she stands at its far end, pale against the dark wall.
TEST(Level7Shots, SheStandsInTheOffice) {
    Image img = shoot("level7_office", 10.4,
                      "prefs set-int NewLeng 2\nstart Level7\nadvance 8\nset-active AI off\nmove Player -6.8 0 20\n"
                      "call Player SetYaw -90\nframes 3\ntap Doors/ElisDoor/Hinge/Panel\nadvance 1.5\nmove Player -12 0 18.5\n"
                      "call Player SetYaw -90\nadvance 1\nexpect active Doors/ElisDoor/Elis1 yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img, 870, 290, 50, 160)), luma(gfx::measure(img, 700, 290, 50, 160)) + 20)
        << "her white shift against the office's wall";
}

// Grandfather's book read, in Russian: its lines at the messages' place, under the caption.
TEST(Level8Shots, GrandfathersBookInRussian) {
    Image img = shoot("level8_book_ru", 8.9,
                      "prefs set-int NewLeng 1\nstart Level8\nadvance 8\nset-active AI off\nmove Player 11.5 0 14.5\nframes 3\n"
                      "tap Story/Book\nadvance 1\nexpect active HUD/Messages/BookRead/RU yes\nexpect active HUD/BookEntry/RU yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(countPixels(img, Box{395, 185, 410, 110}, bright), 2500) << "the book's lines";
    EXPECT_LT(countPixels(img, Box{170, 310, 860, 100}, bright), 50) << "nothing written below them";
}

// The rare books room's key taken, in Russian: the picture cuts to the square (the pack before the lit
// windows), then to one pale face close.
TEST(Level8Shots, TheGlimpseOfTheSquare) {
    const std::string script = "prefs set-int NewLeng 1\nstart Level8\nadvance 8\nset-active AI off\nmove Player 10 0 2.5\n"
                               "call Player SetYaw 40\nadvance 1\ntap Story/Kids/Book\nframes 2\ntap Story/Kids/RareKey\n"
                               "advance 2\n";
    Image square = shoot("level8_glimpse", 9.3, script);
    Image face = shoot("level8_glimpse_face", 9.75, script);
    ASSERT_FALSE(square.empty());
    ASSERT_FALSE(face.empty());
    EXPECT_GT(luma(gfx::measure(square, 575, 260, 50, 60)), 150) << "a lit window of the library, seen from the square";
    EXPECT_GT(luma(gfx::measure(square, 380, 330, 40, 100)), 8) << "a figure of the pack before it";
    EXPECT_GT(luma(gfx::measure(face, 560, 200, 60, 50)), luma(gfx::measure(face, 300, 200, 60, 50)) + 80)
        << "her pale face filling the middle";
}

// The closing film: the pack gathered on the square before the library's lit windows, no controls over it.
TEST(Level8Shots, ThePackOnTheSquare) {
    Image img = shoot("level8_pack", 13.5,
                      "prefs set-int NewLeng 2\nstart Level8\nadvance 8\nset-active AI off\nmove Player 11.5 0 14.5\nframes 3\n"
                      "tap Story/Book\nframes 2\nmove Player 0 0 20\nframes 3\nmove Player 0 0 22.5\nadvance 6\n"
                      "expect active Pachka yes\nexpect active EndFilm/CameraIntro yes\n");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(luma(gfx::measure(img, 560, 160, 40, 70)), 80) << "a lit window of the library";
    EXPECT_GT(luma(gfx::measure(img, 400, 240, 20, 70)), luma(gfx::measure(img, 300, 240, 20, 70)) + 15)
        << "the pale woman among the pack";
    EXPECT_LT(gfx::measure(img, 1120, 15, 65, 65).lumaStdDev, 25) << "no pause button over the film";
    EXPECT_LT(countPixels(img, Box{300, 390, 600, 40}, bright), 50) << "no caption over the film";
}

}  // namespace
}  // namespace nr
