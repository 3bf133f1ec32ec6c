// The menus under a real pointer (a mouse click, or the first finger as the backends feed it):
// the press lands on the widget under it, in the pointer step of the next frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

namespace nr::test {
namespace {

// Each test gets an engine of its own but no scene: open() must run before find(), click() or
// scene(), which all read the engine's current scene.
class MenuPointer : public ::testing::Test {
protected:
    void SetUp() override {
        log().setEcho(false);
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
        engine = std::make_unique<Engine>(cfg);
        // The language is stored before a scene opens. NewLeng 2 is the value the English button
        // writes, so the tests below find their buttons under Menu/EN.
        engine->prefs().setInt("LengSett", 1);
        engine->prefs().setInt("NewLeng", 2);
    }
    void TearDown() override {
        // The engine goes first, so whatever it logs while shutting down is still not echoed.
        engine.reset();
        log().setEcho(true);
    }
    void open(const char* scene) {
        ASSERT_TRUE(engine->openScene(scene)) << scene;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60);
    }
    // Rounds to the nearest whole frame: 1.1 s gives 66.5, cut to 66 frames.
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }
    Object* find(const char* path) { return engine->scene()->find(path); }
    // Presses and releases the pointer over a screen point (GUI pixels, origin top-left).
    void clickAt(Vec2 gui) {
        // Pointer input counts y from the bottom and GUI points from the top, so on a display 720
        // high a GUI y of 20 is sent as 700.
        const int h = engine->render().displayHeight;
        engine->input().pointerMoved({gui.x, float(h) - gui.y});
        engine->input().buttonEvent(0, true);
        // The button stays down for a whole frame, because a press is only handled in a frame's
        // pointer step.
        frames(1);
        engine->input().buttonEvent(0, false);
        frames(1);
    }
    void click(const char* path) {
        Object* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        UIWidget* w = o->get<UIWidget>();
        ASSERT_NE(w, nullptr) << path;
        // The rectangle is worked out for the current display size and its centre is pressed.
        // Nothing here checks that the widget is visible or on top; the engine decides what the
        // press hits.
        Rect r = w->screenRect(engine->render().displayWidth, engine->render().displayHeight);
        clickAt({r.x + r.w / 2, r.y + r.h / 2});
    }
    std::string scene() const { return engine->scene()->name(); }
    std::unique_ptr<Engine> engine;
};

TEST_F(MenuPointer, NewGameByMouseOpensIntroAfterTheFade) {
    open("MainMenu");
    click("Menu/EN/Main/NewGame");
    EXPECT_TRUE(find("GlobalStart")->activeInHierarchy());
    EXPECT_FALSE(find("Menu")->activeInHierarchy());
    // The 66 frames outlast the fade. The two checks above hold earlier, while the old scene is
    // still open.
    seconds(1.1f);
    EXPECT_EQ(scene(), "Intro");
}

TEST_F(MenuPointer, ClicksBesideTheButtonsAndOnTheGreyedContinueDoNothing) {
    open("MainMenu");
    // Proves the greyed variant is the one on show; otherwise the click would test nothing.
    ASSERT_TRUE(find("Menu/EN/Main/ContinueOff")->activeInHierarchy());
    click("Menu/EN/Main/ContinueOff");
    clickAt({20, 20});
    clickAt({640, 700});
    // Longer than the 1.1 s a real start needs, so a delayed scene change would be caught too.
    seconds(1.5f);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(find("GlobalStart")->activeSelf());
    EXPECT_FALSE(find("GlobalContinue")->activeSelf());
}

TEST_F(MenuPointer, OptionsQualityAndLanguageByMouse) {
    open("MainMenu");
    click("Menu/EN/Main/Options");
    seconds(1.1f);
    ASSERT_TRUE(find("Menu/EN/Options")->activeInHierarchy());
    click("Menu/EN/Options/Low");
    EXPECT_EQ(engine->prefs().getInt("seting"), 4);
    // The stored choice and the engine's level run in opposite directions: choice 4 is level 0.
    EXPECT_EQ(engine->render().qualityLevel, 0);
    EXPECT_TRUE(find("Menu/EN/Options/Low/ON")->activeInHierarchy());
    click("Menu/EN/Options/SensHigh");
    EXPECT_EQ(engine->prefs().getInt("Sen"), 2);
    click("Menu/EN/Options/Russian");
    seconds(1.1f);
    EXPECT_EQ(engine->prefs().getInt("NewLeng"), 1);
    EXPECT_TRUE(find("Menu/RU/Options")->activeInHierarchy());
    EXPECT_TRUE(find("Menu/RU/Options/Low/ON")->activeInHierarchy());
}

TEST_F(MenuPointer, LanguageScreenAndExitScreenByMouse) {
    // With the key removed, the 2 read below can only come from the click on English.
    engine->prefs().remove("NewLeng");
    open("Leng");
    click("English");
    EXPECT_EQ(engine->prefs().getInt("NewLeng"), 2);
    seconds(1.1f);
    EXPECT_EQ(scene(), "MainMenu");
    frames(1);
    click("Menu/EN/Main/Exit");
    // Exit changes scene within the two frames of the click, with no fade to wait for.
    EXPECT_EQ(scene(), "ExitA");
    frames(1);
    click("Content/EN/Quit");
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace nr::test
