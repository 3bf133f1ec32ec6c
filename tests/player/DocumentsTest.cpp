// The notebook, the notes and the investigation boards.
#include "engine/core/Prefs.h"
#include "player/InvestigationBoard.h"
#include "tests/player/PlayerFixture.h"

namespace nr::test {

using NotebookTest = PlayerTest;

// Each field of the component names, by path, an object it works on. The menu is placed hidden and
// the three pages visible, the reverse of what the first test expects after one frame, so its
// opening checks pass only if the component sets the pages itself.
static const char* kNotebook = R"({"objects": [
  {"name": "Book", "components": [{"type": "BlocnotNGUI", "Menu": "Book/Menu", "Zametki": "Book/Notes",
      "Rasledovanie": "Book/Board", "Options": "Book/Options", "MainMenu": "Book/Exit", "Risunki": "Book/Board/Drawings"}],
   "children": [{"name": "Menu", "active": false}, {"name": "Notes"}, {"name": "Board", "children": [{"name": "Drawings"}]},
                {"name": "Options"}, {"name": "Exit", "active": false}]}]})";

TEST_F(NotebookTest, EachPageButtonShowsExactlyOnePage) {
    open(kNotebook);
    frames(1);
    EXPECT_TRUE(shown("Book/Menu"));
    EXPECT_FALSE(shown("Book/Notes") || shown("Book/Board") || shown("Book/Options"));
    // The cases run in one scene without a reset, so a case starts from the page the one before
    // left open. Pages are reached from the menu, as after BackMenu, and straight from one
    // another, as from the board to the notes.
    struct Case { const char* op; const char* page; } cases[] = {
        {"GetZametki", "Book/Notes"}, {"GetOptions", "Book/Options"}, {"GetRasledovanie", "Book/Board"},
        {"BackMenu", "Book/Menu"}, {"GetRasledovanie", "Book/Board"}, {"GetZametki", "Book/Notes"},
    };
    for (auto& c : cases) {
        // A result of 1 shows that the message found its handler; the board test further down
        // expects 0 for a tab that a board lacks.
        EXPECT_EQ(sendMessage(at("Book"), c.op), 1) << c.op;
        // The comparison is true for one page of the four: after GetOptions, Book/Options must be
        // shown and the other three hidden.
        for (const char* p : {"Book/Menu", "Book/Notes", "Book/Board", "Book/Options"})
            EXPECT_EQ(shown(p), std::string(p) == c.page) << c.op << " " << p;
    }
}

TEST_F(NotebookTest, TheBoardAlwaysOpensWithTheDrawingsHidden) {
    open(kNotebook);
    frames(1);
    sendMessage(at("Book"), "GetRasledovanie");
    // Leaves the drawings open before the board is closed, which gives the second opening
    // something to hide.
    at("Book/Board/Drawings")->setActive(true);
    sendMessage(at("Book"), "BackMenu");
    // BackMenu leaves the drawings' own switch on. The hiding checked below therefore has to come
    // from GetRasledovanie.
    EXPECT_TRUE(at("Book/Board/Drawings")->activeSelf());
    sendMessage(at("Book"), "GetRasledovanie");
    EXPECT_FALSE(shown("Book/Board/Drawings"));
}

TEST_F(NotebookTest, TheExitPanelOpensOverThePage) {
    open(kNotebook);
    frames(1);
    sendMessage(at("Book"), "GetOptions");
    // The exit panel is not one of the pages that replace each other: SetMainMenu switches it on
    // and leaves the current page, here the options, as it was.
    sendMessage(at("Book"), "SetMainMenu");
    EXPECT_TRUE(shown("Book/Exit"));
    EXPECT_TRUE(shown("Book/Options"));
}

TEST_F(NotebookTest, QualityButtonsSetTheEngineLevelAndStoreTheReversedScale) {
    open(kNotebook);
    frames(1);
    // The engine level falls from Ultra to Low while the stored number rises from 1 to 4. Neither
    // can be worked out from the other by one subtraction: 6 - 1 gives 5 for Ultra, but 6 - 4
    // gives 2 for Low, whose level is 0. From the second case on, a press has to change both
    // values.
    struct Case { const char* op; int level; int seting; } cases[] = {
        {"SetUltra", 5, 1}, {"SetLow", 0, 4}, {"SetHigh", 4, 2}, {"SetMedium", 3, 3},
    };
    for (auto& c : cases) {
        sendMessage(at("Book"), c.op);
        EXPECT_EQ(engine->render().qualityLevel, c.level) << c.op;
        EXPECT_EQ(engine->prefs().getInt("seting"), c.seting) << c.op;
    }
}

using NotesTest = PlayerTest;

TEST_F(NotesTest, EachNotePickupShowsItsEntriesAndRemembersTheFindUnderItsKey) {
    for (int n = 1; n <= 6; ++n) {
        // Preferences outlive a scene. Without the clear, ZapR1 from the first pass would still be
        // there in the second, and the key check below would fail.
        engine->prefs().clear();
        std::string type = "Zapiska" + std::to_string(n);
        // ZP names the note's own object, which is why the pickup hides the object that got the
        // message. Both language entries are switched on, with no language chosen in the
        // preferences.
        open(R"({"objects": [{"name": "Note", "components": [{"type": ")" + type +
             R"(", "ZP": "Note", "RasZPRU": "Ru", "RasZPENG": "En"}]},
                 {"name": "Ru", "active": false}, {"name": "En", "active": false}]})");
        frames(1);
        sendMessage(at("Note"), "Picap");
        EXPECT_TRUE(shown("Ru") && shown("En")) << type;
        EXPECT_FALSE(shown("Note")) << type;
        for (int k = 1; k <= 6; ++k) {
            std::string key = "ZapR" + std::to_string(k);
            // With Zapiska3, for example, ZapR3 must exist and the other five keys must not.
            EXPECT_EQ(engine->prefs().has(key), k == n) << type << " " << key;
        }
        // The value matters as well as the key, since the boards count a note as found only when
        // its number is 1.
        EXPECT_EQ(engine->prefs().getInt("ZapR" + std::to_string(n)), 1);
    }
}

TEST_F(NotesTest, ANoteReadOnTheSpotOpensInRussianOnlyWhenChosen) {
    // Only a stored 1 opens the Russian page; 2, 3, 0 and a missing key all open the English one.
    // In the last case the key is not written at all, and its 0 only labels a failure.
    struct Case { bool has; int leng; bool russian; } cases[] = {
        {true, 1, true}, {true, 2, false}, {true, 3, false}, {true, 0, false}, {false, 0, false},
    };
    for (auto& c : cases) {
        engine->prefs().clear();
        if (c.has) engine->prefs().setInt("NewLeng", c.leng);
        open(R"({"objects": [{"name": "Note", "components": [{"type": "ZapiskaLevel", "ZAPOBJ": "Open",
                 "ZapiskaRU": "Open/Ru", "ZapiskaENG": "Open/En"}]},
               {"name": "Open", "children": [{"name": "Ru", "active": false}, {"name": "En", "active": false}]}]})");
        frames(1);
        sendMessage(at("Note"), "Picap");
        EXPECT_EQ(shown("Open/Ru"), c.russian) << c.leng;
        EXPECT_EQ(shown("Open/En"), !c.russian) << c.leng;
        // Closing has to hide the page in either language, so both are checked whichever one was
        // opened.
        sendMessage(at("Note"), "closePicap");
        EXPECT_FALSE(shown("Open/Ru") || shown("Open/En"));
    }
}

// The samples lie 0.1 s either side of the changes at 4.5, 11.5, 17.5 and 23.5 s. The captions
// thus last 4.5, 7, 6 and 6 s, which add up to the 23.5 s of the name.
TEST_F(NotesTest, TheLevelCaptionsTakeTwentyThreeAndAHalfSecondsOneAtATime) {
    open(R"({"objects": [{"name": "Captions", "components": [{"type": "NGUITextL1", "Text0": "T0", "Text1": "T1",
              "Text2": "T2", "Text3": "T3"}]},
            {"name": "T0", "active": false}, {"name": "T1", "active": false}, {"name": "T2", "active": false},
            {"name": "T3", "active": false}]})");
    // Which caption shows at moments just after each change; -1: none.
    struct Case { float at; int caption; } cases[] = {
        {0.1f, 0}, {4.4f, 0}, {4.6f, 1}, {11.4f, 1}, {11.6f, 2}, {17.4f, 2}, {17.6f, 3}, {23.4f, 3}, {23.6f, -1}, {30, -1},
    };
    // The clock runs on from case to case, so the cases must stay in rising order of time; one
    // placed too late would be checked at the wrong moment.
    float now = 0;
    for (auto& c : cases) {
        // The small slack absorbs rounding in the summed steps, so that a sum a hair below the
        // target does not cost an extra frame.
        while (now < c.at - 1e-4f) { frames(1, 0.05f); now += 0.05f; }
        // No k equals -1, so the last two cases demand that all four captions are hidden.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shown("T" + std::to_string(k)), k == c.caption) << "at " << c.at << " caption " << k;
    }
}

using BoardTest = PlayerTest;

// Builds the scene text for any of the board types. Only the fields depend on the type and on
// tabs; the objects are the same for all: the page, eight tabs, six notes and a viewer with six
// drawings. A small board therefore stands among panels it has no field for, and the tests can
// check that it leaves them alone.
static std::string boardScene(const char* type, int tabs) {
    std::string s = R"({"objects": [{"name": "Board", "components": [{"type": ")" + std::string(type) + "\"";
    for (int t = 1; t <= tabs; ++t) s += ", \"ZamOK" + std::to_string(t) + "\": \"Tabs/Z" + std::to_string(t) + "\"";
    // Only these two types are given the note, drawing, page and viewer fields. Another board type
    // with notes has to be added here, or those fields stay out of its scene.
    bool big = std::string(type) == "NGUIRasleD" || std::string(type) == "NGUIRasledovDD";
    if (big) {
        for (int n = 1; n <= 6; ++n) s += ", \"Zapiska" + std::to_string(n) + "\": \"Notes/N" + std::to_string(n) + "\"";
        for (int n = 1; n <= 6; ++n) s += ", \"Risunok" + std::to_string(n) + "\": \"Viewer/R" + std::to_string(n) + "\"";
        s += R"(, "Rasledovanie": "Page", "RisunokMenu": "Viewer")";
    }
    // Tabs, notes and drawings are placed active, so one found hidden has been switched off since
    // loading. The viewer is the one object placed hidden.
    s += R"(}]}, {"name": "Page"}, {"name": "Tabs", "children": [)";
    for (int t = 1; t <= 8; ++t) s += std::string(t > 1 ? ", " : "") + "{\"name\": \"Z" + std::to_string(t) + "\"}";
    s += R"(]}, {"name": "Notes", "children": [)";
    for (int n = 1; n <= 6; ++n) s += std::string(n > 1 ? ", " : "") + "{\"name\": \"N" + std::to_string(n) + "\"}";
    s += R"(]}, {"name": "Viewer", "active": false, "children": [)";
    for (int n = 1; n <= 6; ++n) s += std::string(n > 1 ? ", " : "") + "{\"name\": \"R" + std::to_string(n) + "\"}";
    return s + "]}]}";
}

TEST_F(BoardTest, SetUpHidesTheBoardsOwnTabsAndTheLargeBoardsKeepTheirThirdTab) {
    // One character stands for one tab: '-' is hidden after set-up, a digit is still shown.
    // NGUIRasleD has three tabs and the pattern "--345678": tabs 1 and 2 go, its own tab 3 stays,
    // and 4 to 8 have no field on it. NGUILevel2Za has four and hides them all.
    struct Case { const char* type; int tabs; const char* shownAfterSetUp; bool notesHidden; } cases[] = {
        {"NGUILevel1Ras", 1, "-2345678", false},
        {"NGULevel1Za", 3, "---45678", false},
        {"NGUILevel2Za", 4, "----5678", false},
        {"NGUIRasleD", 3, "--345678", true},
        {"NGUIRasledovDD", 8, "--3-----", true},
    };
    for (auto& c : cases) {
        open(boardScene(c.type, c.tabs));
        frames(1);
        for (int t = 1; t <= 8; ++t)
            EXPECT_EQ(shown("Tabs/Z" + std::to_string(t)), c.shownAfterSetUp[t - 1] != '-') << c.type << " tab " << t;
        // The three smaller boards have no note fields, so the notes stay as placed.
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown("Notes/N" + std::to_string(n)), !c.notesHidden) << c.type;
    }
}

TEST_F(BoardTest, ATabShowsItsPanelAndHidesTheBoardsOthers) {
    struct Case { const char* type; int tabs; int press; } cases[] = {
        {"NGUILevel1Ras", 1, 1}, {"NGULevel1Za", 3, 2}, {"NGUILevel2Za", 4, 4}, {"NGUIRasleD", 3, 1}, {"NGUIRasledovDD", 8, 7},
    };
    for (auto& c : cases) {
        open(boardScene(c.type, c.tabs));
        frames(1);
        // Set-up has just hidden most of these tabs. Switching them all on first means that the
        // press itself must hide the others.
        for (int t = 1; t <= c.tabs; ++t) at("Tabs/Z" + std::to_string(t))->setActive(true);
        EXPECT_EQ(sendMessage(at("Board"), "Z" + std::to_string(c.press)), 1) << c.type;
        for (int t = 1; t <= 8; ++t) {
            // For NGUILevel2Za with tab 4 pressed, tabs 1 to 3 are hidden, 4 is shown, and 5 to 8
            // stay on because they lie past its four.
            bool expect = t == c.press || t > c.tabs;  // panels of other boards are left alone
            EXPECT_EQ(shown("Tabs/Z" + std::to_string(t)), expect) << c.type << " tab " << t;
        }
    }
    // A board has only its own tabs.
    open(boardScene("NGUILevel1Ras", 1));
    frames(1);
    // The object Tabs/Z2 is in the scene even here, so the 0 is about the board having no such
    // handler, not about a missing panel.
    EXPECT_EQ(sendMessage(at("Board"), "Z2"), 0);
}

TEST_F(BoardTest, TheThirdTabRevealsExactlyTheNotesFound) {
    for (const char* type : {"NGUIRasleD", "NGUIRasledovDD"}) {
        engine->prefs().clear();
        engine->prefs().setInt("ZapR1", 1);
        engine->prefs().setInt("ZapR3", 1);
        engine->prefs().setInt("ZapR4", 2);  // only 1 means found
        engine->prefs().setInt("ZapR5", 0);
        engine->prefs().setFloat("ZapR6", 1);  // a float under the key reads as no integer
        // The tab count has to fit the type, as in the tables above, so that the board gets all
        // its tab fields.
        open(boardScene(type, std::string(type) == "NGUIRasleD" ? 3 : 8));
        frames(1);
        // Another tab comes first to show that neither set-up nor a press as such reveals the
        // notes; that is left to Z3.
        sendMessage(at("Board"), "Z2");
        for (int n = 1; n <= 6; ++n) EXPECT_FALSE(shown("Notes/N" + std::to_string(n))) << type;
        sendMessage(at("Board"), "Z3");
        // Notes 1 and 3 hold the number 1. Note 2 has no key, and 4, 5 and 6 hold a 2, a 0 and a
        // float.
        const bool expect[] = {true, false, true, false, false, false};
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown("Notes/N" + std::to_string(n)), expect[n - 1]) << type << " note " << n;
        // Entries stay once revealed, even when a key is reset within the scene.
        engine->prefs().setInt("ZapR1", 0);
        sendMessage(at("Board"), "Z3");
        EXPECT_TRUE(shown("Notes/N1"));
    }
}

TEST_F(BoardTest, DrawingsOpenOneAtATimeAndTheViewerClosesBackToThePage) {
    std::string scene = boardScene("NGUIRasleD", 3);
    // The text ends in "]}]}", so the last ']' closes the list of top-level objects. Inserting
    // before it, with a leading comma, adds Close as one more object beside the board.
    scene.insert(scene.rfind(']'), R"(, {"name": "Close", "components": [{"type": "CloseRis", "Rasledovanie": "Page", "RisunokMenu": "Viewer"}]})");
    open(scene);
    frames(1);
    // Two drawings are opened in a row without closing the viewer, so RIS2 has to hide drawing 4
    // as well as show its own.
    sendMessage(at("Board"), "RIS4");
    sendMessage(at("Board"), "RIS2");
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown("Viewer/R" + std::to_string(n)), n == 2) << n;
    EXPECT_TRUE(shown("Viewer"));
    EXPECT_FALSE(shown("Page"));
    // The closing button is a component of its own. It undoes the board's switch because its
    // fields name the same page and viewer.
    sendMessage(at("Close"), "TouchP");
    EXPECT_TRUE(shown("Page"));
    EXPECT_FALSE(shown("Viewer"));
}

TEST_F(BoardTest, APickedNoteAppearsOnTheBoardOfALaterScene) {
    // The first scene has the note and no board, the second the board and no note. Nothing clears
    // the preferences between them, so the find can only travel through the key the pickup stored.
    open(R"({"objects": [{"name": "Note", "components": [{"type": "Zapiska3", "ZP": "Note", "RasZPRU": "Ru", "RasZPENG": "En"}]},
                         {"name": "Ru", "active": false}, {"name": "En", "active": false}]})");
    frames(1);
    sendMessage(at("Note"), "Picap");
    open(boardScene("NGUIRasledovDD", 8));
    frames(1);
    // A found note still waits for the third tab; loading the scene does not reveal it.
    EXPECT_FALSE(shown("Notes/N3"));
    sendMessage(at("Board"), "Z3");
    EXPECT_TRUE(shown("Notes/N3"));
    EXPECT_FALSE(shown("Notes/N1"));
}

using BookTest = PlayerTest;

TEST_F(BookTest, BookPickupsAndTheMailSwapTheirObjects) {
    // What a pickup should show is placed hidden, and what it should hide is placed visible, so no
    // check can pass on the placed state. Kniga and Book name their own objects and vanish when
    // picked. Both components have a RasENG field, but it points to RasENG in one and to RE in the
    // other.
    open(R"({"objects": [
      {"name": "Kniga", "components": [{"type": "PicapKniga", "Kniga": "Kniga", "Cat": "Cat", "Elis": "Elis",
          "ZapRU": "ZapRU", "ZapENG": "ZapENG", "RasRU": "RasRU", "RasENG": "RasENG", "SMS": "SMS",
          "ObezyanaON": "On", "ObezyanaOFF": "Off"}]},
      {"name": "Cat"}, {"name": "Elis", "active": false}, {"name": "ZapRU", "active": false}, {"name": "ZapENG", "active": false},
      {"name": "RasRU", "active": false}, {"name": "RasENG", "active": false}, {"name": "SMS", "active": false},
      {"name": "On", "active": false}, {"name": "Off"},
      {"name": "Book", "components": [{"type": "BookSCRL8", "Book": "Book", "DoorBloc": "Bloc", "ZP": "ZP", "RasRUS": "RR", "RasENG": "RE"}]},
      {"name": "Bloc"}, {"name": "ZP", "active": false}, {"name": "RR", "active": false}, {"name": "RE", "active": false},
      {"name": "MailClose", "components": [{"type": "EmailClose", "Mail": "Mail"}]}, {"name": "Mail"}]})");
    frames(1);
    sendMessage(at("Kniga"), "Picap");
    for (const char* p : {"SMS", "Elis", "ZapRU", "ZapENG", "RasRU", "RasENG", "On"}) EXPECT_TRUE(shown(p)) << p;
    for (const char* p : {"Kniga", "Cat", "Off"}) EXPECT_FALSE(shown(p)) << p;
    sendMessage(at("Book"), "Picap");
    for (const char* p : {"ZP", "RR", "RE"}) EXPECT_TRUE(shown(p)) << p;
    for (const char* p : {"Bloc", "Book"}) EXPECT_FALSE(shown(p)) << p;
    sendMessage(at("MailClose"), "close");
    EXPECT_FALSE(shown("Mail"));
}

}  // namespace nr::test
