// The shipped menu scenes, read the way a player would press them: every widget button must run
// something, a menu button on a widget must be bound to its own press, and a view change must not
// sit inside the view it hides (hiding it would stop its sequence before the second variant
// follows).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "flow/ContinueLoad.h"
#include "flow/Options.h"
#include "flow/QualityTable.h"
#include "flow/ResolAND1.h"

namespace nr::test {
namespace {

// Every scene named here runs through each of the three parameterized tests below, so a new menu
// scene is covered by adding its name.
const char* const kMenuScenes[] = {"Leng", "MainMenu", "ContinueStop", "Continue", "ExitA", "Dead", "LoadMenu", "Up", "Lite"};

// Opens the scene named by the parameter and runs no frame, so the tests read its objects and
// bindings as they stand after opening.
class MenuScenes : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        log().setEcho(false);
        EngineConfig cfg;
        cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
        engine = std::make_unique<Engine>(cfg);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // scene without checking it again.
        ASSERT_TRUE(engine->openScene(GetParam())) << GetParam();
    }
    void TearDown() override {
        engine.reset();
        log().setEcho(true);
    }
    std::unique_ptr<Engine> engine;
};

// The walk starts at the object itself, so an object counts as its own descendant. That is wanted
// below: a component sitting directly on the view it hides is caught as well. A null object gives
// false.
bool isDescendant(const Object* o, const Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

TEST_P(MenuScenes, EveryWidgetButtonRunsAnOperationThatExists) {
    int buttons = 0;
    engine->scene()->forEachObject([&](Object& o) {
        for (UIButton* b : o.getAll<UIButton>()) {
            ++buttons;
            EXPECT_FALSE(b->onClick.empty()) << GetParam() << ": " << o.path() << " does nothing when pressed";
            for (const Binding& bind : b->onClick) {
                // A binding without a target acts on the button's own object. One whose assigned
                // target cannot be resolved gives null and fails the next line, which leaves only
                // this object's callback; the walk goes on with the others.
                Object* target = bind.target.isAssigned() ? bind.target.get() : &o;
                ASSERT_NE(target, nullptr) << o.path();
                // The operation may belong to any component of the target; one that knows the name
                // is enough.
                bool found = false;
                for (auto& c : target->components())
                    if (c->type().op(bind.op)) found = true;
                EXPECT_TRUE(found) << GetParam() << ": " << o.path() << " calls \"" << bind.op << "\" on "
                                   << target->path() << ", which has no such operation";
            }
        }
    });
    // A lower bound for the scene known to be full of buttons, so the test cannot pass there by
    // finding none. The other scenes may have few or no widget buttons.
    if (std::string(GetParam()) == "MainMenu") EXPECT_GE(buttons, 15);
}

TEST_P(MenuScenes, MenuButtonsOnWidgetsAreBoundToTheirOwnPress) {
    const TypeInfo& menuButton = Registry::get().require("MenuButton");
    const TypeInfo& qualityButton = Registry::get().require("QualityButton");
    engine->scene()->forEachObject([&](Object& o) {
        UIButton* widget = o.get<UIButton>();
        // Only objects that have both a widget button and a press component are checked; the rest
        // are passed over.
        if (!widget) return;
        bool hasPress = false;
        // isA also accepts types derived from the two, so a specialised menu button is held to the
        // same rule.
        for (auto& c : o.components())
            if (c->type().isA(menuButton) || c->type().isA(qualityButton)) hasPress = true;
        if (!hasPress) return;
        bool bound = false;
        // The operation has to be OnClick and has to reach this very object, either by naming it
        // or by leaving the target unset. Calling OnClick on another object does not count.
        for (const Binding& b : widget->onClick)
            if (b.op == "OnClick" && (!b.target.isAssigned() || b.target.get() == &o)) bound = true;
        EXPECT_TRUE(bound) << GetParam() << ": " << o.path() << " carries a menu button but its widget is not bound to OnClick";
    });
}

TEST_P(MenuScenes, ViewChangesLiveOutsideTheViewTheyHide) {
    engine->scene()->forEachObject([&](Object& o) {
        // CAM1 is the view being hidden. An Options without one hides nothing and is skipped.
        for (Options* opt : o.getAll<Options>())
            if (Object* hidden = opt->CAM1.get())
                EXPECT_FALSE(isDescendant(&o, hidden)) << GetParam() << ": " << o.path() << " hides its own view " << hidden->path();
    });
}

// Nine scenes times three tests make 27 separate cases, each with a fresh engine.
INSTANTIATE_TEST_SUITE_P(Shipped, MenuScenes, ::testing::ValuesIn(kMenuScenes));

// A press of a button that carries its behaviour twice (once for each language's variant) clicks
// once and writes no error line for the twin without a sound.
TEST(MenuTwins, TheOptionsViewAndTheQualitiesPressWithoutAnErrorLine) {
    log().setEcho(false);
    EngineConfig cfg;
    cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
    Engine engine(cfg);
    ASSERT_TRUE(engine.openScene("MainMenu"));
    // Taken after opening, so only errors written by the presses below are compared.
    const int before = log().errorCount();
    // Queues the tap on the object directly, without a pointer position, then lets time pass. The
    // extra frame guarantees the tap is handled even for a tiny duration: 0.1 s runs 7 frames and
    // 1.2 s runs 73.
    auto press = [&](const char* path, float seconds) {
        Object* o = engine.scene()->find(path);
        ASSERT_NE(o, nullptr) << path;
        engine.queueTap(o);
        for (int i = 0; i < int(seconds * 60) + 1; ++i) engine.frame(1.0f / 60);
    };
    press("Menu/EN/Main/Options", 1.2f);
    ASSERT_TRUE(engine.scene()->find("Menu/EN/Options")->activeInHierarchy());
    // The qualities are pressed one after another in the same open view, so each press starts from
    // the state the previous one left.
    for (const char* q : {"Menu/EN/Options/Ultra", "Menu/EN/Options/High", "Menu/EN/Options/Medium", "Menu/EN/Options/Low"})
        press(q, 0.1f);
    press("Menu/EN/Options/Back", 1.2f);
    EXPECT_TRUE(engine.scene()->find("Menu/EN/Main")->activeInHierarchy());
    EXPECT_EQ(log().errorCount(), before);
    log().setEcho(true);
}

// The continue routing, including the positions the game never writes.
TEST(ContinueRoute, EveryStoryPositionOpensItsScene) {
    struct Row { int level; const char* scene; };
    // Position 2 leads to Load1 rather than a level, so from 3 on the level number is one less
    // than the position: 3 opens Level2 and 12 opens Level11.
    const Row rows[] = {{1, "Intro"}, {2, "Load1"}, {3, "Level2"}, {4, "Level3"}, {5, "Level4"}, {6, "Level5"},
                        {7, "Level6"}, {8, "Level7"}, {9, "Level8"}, {10, "Level9"}, {11, "Level10"}, {12, "Level11"}};
    for (const Row& r : rows) {
        ASSERT_NE(ContinueLoad::sceneFor(r.level), nullptr) << r.level;
        EXPECT_STREQ(ContinueLoad::sceneFor(r.level), r.scene) << r.level;
    }
    // 0 and 13 are the neighbours of the valid range 1 to 12. A position outside it gives null,
    // which a caller has to check before opening a scene.
    for (int bad : {0, -1, 13, 1000}) EXPECT_EQ(ContinueLoad::sceneFor(bad), nullptr) << bad;
}

TEST(QualityTable, ChoicesRunFromBestToWorst) {
    struct Row { int seting, level; bool high, ultra, bloom; };
    // A higher choice means a lower engine level, and the levels are not evenly spaced: choice 3
    // is level 3, but choice 4 drops straight to 0. Bloom stays on for the first two choices only.
    const Row rows[] = {{1, 5, true, true, true}, {2, 4, true, false, true}, {3, 3, false, false, false}, {4, 0, false, false, false}};
    for (const Row& r : rows) {
        const QualityRow* q = qualityRow(r.seting);
        ASSERT_NE(q, nullptr) << r.seting;
        EXPECT_EQ(q->engineLevel, r.level) << r.seting;
        EXPECT_EQ(q->highShown, r.high) << r.seting;
        EXPECT_EQ(q->ultraShown, r.ultra) << r.seting;
        EXPECT_EQ(q->bloom, r.bloom) << r.seting;
    }
    // 0 and 5 sit just outside the four choices. There is no fallback row, so callers must handle
    // null.
    for (int bad : {0, 5, 7, -1}) EXPECT_EQ(qualityRow(bad), nullptr) << bad;
}

// Single-precision products rounded half to even, never below a pixel.
TEST(ResolutionChooser, ScaledSizesRoundLikeTheDevice) {
    struct Row { int w, h, tw, th; };
    // The three phone-sized rows fit a factor of 0.7 (2400 to 1680) and the others 0.85. The last
    // row pins the arithmetic: 10 gives exactly 8.5 in single precision and goes to the even 8,
    // while 30 gives 25.5 and goes to 26. In double precision the same float factor would land
    // just above 8.5 and give 9.
    const Row rows[] = {
        {2400, 1080, 1680, 756}, {2340, 1080, 1638, 756}, {3040, 1440, 2128, 1008},
        {1000, 1000, 850, 850}, {3, 3, 3, 3}, {1, 1, 1, 1}, {10, 30, 8, 26},
    };
    for (const Row& r : rows) {
        ResolutionChoice c = ResolAND1::choose(r.w, r.h);
        EXPECT_EQ(c.width, r.tw) << r.w << "x" << r.h;
        EXPECT_EQ(c.height, r.th) << r.w << "x" << r.h;
    }
}

}  // namespace
}  // namespace nr::test
