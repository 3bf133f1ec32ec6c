// The layout check: every menu and the in-game interface, at the screens we support (16:9 to
// 21:9 phones and a 4:3 tablet) and in both languages, as a player's thumb and eyes meet them.
//   - every touch target is at least 48 dp on its short side (1 dp: a 411-dp-high screen's
//     pixel, the common phone; a tablet has more dp, so this errs on the safe side) and on screen;
//   - every text a player reads fits its box and the screen (nothing clipped), and does not run
//     over a control it does not belong to;
//   - every text has 4.5:1 contrast against what is drawn behind it (icons, a single symbol,
//     3:1); the background is measured in a picture of the same moment with the texts taken out.
// The pictures are left in $NR_RENDER_OUT (default /tmp/nightreel-render) as layout_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Presenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

namespace nr {
namespace {

using gfx::testing::gpu;

struct Screen {
    int w, h;
    const char* name;
};
constexpr Screen kScreens[] = {{1920, 1080, "16x9"}, {2400, 1080, "20x9"}, {2520, 1080, "21x9"}, {1440, 1080, "4x3"}};
constexpr float kPhoneDpHeight = 411.43f;  // 1080 px at 2.625 px a dp
constexpr float kMinTargetDp = 48;

// A moment of the game: a scene, the store it starts with, how long it runs, and the taps or
// switches that open the view ("+path" shows, "-path" hides, "Path.Op" runs an operation).
struct Moment {
    const char* name;
    const char* scene;
    std::vector<std::pair<const char*, int>> prefs;
    float settle;
    std::vector<std::string> steps;
    bool fixture = false;  // the scene comes from the render tests' own folder
};

const std::vector<Moment>& moments() {
    static const std::vector<Moment> all = {
        {"splash", "Start", {}, 1.5f, {}},
        {"language", "Leng", {}, 2, {}},
        {"continue", "Continue", {{"CON", 1}, {"Level", 1}}, 0.5f, {}},
        {"menu", "MainMenu", {{"CON", 1}, {"Level", 2}, {"LengSett", 1}}, 2, {}},
        {"menu_first", "MainMenu", {{"LengSett", 1}}, 2, {}},
        {"options", "MainMenu", {{"LengSett", 1}, {"seting", 2}}, 2, {"-Menu/$/Main", "+Menu/$/Options"}},
        {"confirm_new", "ContinueStop", {{"CON", 1}}, 2, {}},
        {"exit", "ExitA", {}, 2, {}},
        {"game_over", "Dead", {}, 4, {}},
        {"loading", "LoadMenu", {}, 0.3f, {}},
        {"loading_level", "Load1", {}, 0.3f, {}},
        {"hud", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {}},
        {"hud_captions", "Intro", {{"CON", 1}, {"Level", 1}}, 8, {}},
        {"hud_message", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"Doors/StudyDoorLocked.picap"}},
        {"hud_no_battery", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"Player/CineCamera.ChangeRecordState"}},
        {"hud_recording", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"Story/Battery.PickUp", "Player/CineCamera.ChangeRecordState"}},
        {"pause", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"Player/NGUI.Pause"}},
        {"pause_confirm", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"Player/NGUI.Pause", "Player/NGUI.Ask"}},
        {"pause_settings", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"Player/NGUI.Pause", "Player/NGUI.Settings"}},
        {"notebook", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"+HUD/Notebook/Book"}},
        {"notebook_notes", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"+HUD/Notebook/Book", "HUD/Notebook.GetZametki"}},
        {"notebook_board", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"+HUD/Notebook/Book", "HUD/Notebook.GetRasledovanie"}},
        {"notebook_drawings", "Intro", {{"CON", 1}, {"Level", 1}}, 3,
         {"+HUD/Notebook/Book", "HUD/Notebook.GetRasledovanie", "-HUD/Notebook/Book/Board/ZamOK3", "+HUD/Notebook/Book/Board/ZamOK2"}},
        {"notebook_case", "Intro", {{"CON", 1}, {"Level", 1}}, 3,
         {"+HUD/Notebook/Book", "HUD/Notebook.GetRasledovanie", "-HUD/Notebook/Book/Board/ZamOK3", "+HUD/Notebook/Book/Board/ZamOK1"}},
        {"notebook_options", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"+HUD/Notebook/Book", "HUD/Notebook.GetOptions"}},
        {"notebook_exit", "Intro", {{"CON", 1}, {"Level", 1}}, 3, {"+HUD/Notebook/Book", "HUD/Notebook.SetMainMenu"}},
        // The first act: each level's film caption, its opening captions with the task, and its messages.
        {"level1_film", "Level1", {{"CON", 1}, {"Level", 2}}, 3, {}},
        {"level1_captions", "Level1", {{"CON", 1}, {"Level", 2}}, 12.5f, {}},
        {"level1_message", "Level1", {{"CON", 1}, {"Level", 2}}, 10, {"+HUD/Messages/Note1Read"}},
        {"level1_run", "Level1", {{"CON", 1}, {"Level", 2}}, 10, {"+HUD/Messages/Run"}},
        {"level2_captions", "Level2", {{"CON", 1}, {"Level", 3}}, 16.5f, {}},
        {"level2_message", "Level2", {{"CON", 1}, {"Level", 3}}, 16, {"+HUD/Messages/Note3Read"}},
        {"level3_film", "Level3", {{"CON", 1}, {"Level", 4}}, 3, {}},
        {"level3_captions", "Level3", {{"CON", 1}, {"Level", 4}}, 12.5f, {}},
        {"level4_film", "Level4", {{"CON", 1}, {"Level", 5}}, 3, {}},
        {"level4_captions", "Level4", {{"CON", 1}, {"Level", 5}}, 22.8f, {"+HUD/Messages/Note5Read"}},
        // the first act's documents and controls: Grandfather's camera, Orlov's e-mail, the night chart, the case file
        {"level1_board", "Level1", {{"CON", 1}, {"Level", 2}}, 12.5f, {"+HUD/CaseBoard/Panel", "HUD/CaseBoard.Z2"}},
        {"level2_oldcam", "Level2", {{"CON", 1}, {"Level", 3}}, 16.5f, {"+HUD/OldCam"}},
        {"level3_email", "Level3", {{"CON", 1}, {"Level", 4}}, 12.5f, {"+HUD/Email"}},
        {"level3_chart", "Level3", {{"CON", 1}, {"Level", 4}}, 12.5f, {"+HUD/Chart/Panel", "HUD/Chart.Z1"}},
        {"level4_case", "Level4", {{"CON", 1}, {"Level", 5}}, 22.8f, {"+HUD/Case/Panel", "HUD/Case.Z8"}},
        {"level4_case_sketch", "Level4", {{"CON", 1}, {"Level", 5}}, 22.8f, {"+HUD/Case/Panel", "HUD/Case.RIS2"}},
        // The last act and the epilogue: the films' captions, the opening captions with the task, a message each.
        {"level9_film", "Level9", {{"CON", 1}, {"Level", 10}}, 8, {}},
        {"level9_captions", "Level9", {{"CON", 1}, {"Level", 10}}, 24.5f, {}},
        {"level9_message", "Level9", {{"CON", 1}, {"Level", 10}}, 24, {"+HUD/Messages/Divination"}},
        {"level10_film", "Level10", {{"CON", 1}, {"Level", 11}}, 6, {}},
        {"level10_captions", "Level10", {{"CON", 1}, {"Level", 11}}, 21, {"+HUD/Messages/Store"}},
        {"level11_captions", "Level11", {{"CON", 1}, {"Level", 12}}, 15, {"+HUD/Messages/Glass"}},
        {"end_captions", "END", {}, 10, {}},
        {"end_last", "END", {}, 40, {}},
        // The second act: the same for Levels 5 to 8 (their films' captions, the opening captions
        // with the task, the long notes, Alice's PLAY button).
        {"level5_film", "Level5", {{"CON", 1}, {"Level", 6}}, 3, {}},
        {"level5_captions", "Level5", {{"CON", 1}, {"Level", 6}}, 20.5f, {}},
        {"level5_message", "Level5", {{"CON", 1}, {"Level", 6}}, 26, {"+HUD/Messages/Note6Read"}},
        {"level5_play", "Level5", {{"CON", 1}, {"Level", 6}}, 20.5f, {"+HUD/Play"}},
        {"level6_film", "Level6", {{"CON", 1}, {"Level", 7}}, 3, {}},
        {"level6_captions", "Level6", {{"CON", 1}, {"Level", 7}}, 26, {}},
        {"level7_film", "Level7", {{"CON", 1}, {"Level", 8}}, 2, {}},
        {"level7_captions", "Level7", {{"CON", 1}, {"Level", 8}}, 9, {"+HUD/Messages/Battery"}},
        {"level8_film", "Level8", {{"CON", 1}, {"Level", 9}}, 2, {}},
        {"level8_captions", "Level8", {{"CON", 1}, {"Level", 9}}, 9, {}},
        {"level8_message", "Level8", {{"CON", 1}, {"Level", 9}}, 12, {"+HUD/Messages/BookRead", "+HUD/BookEntry"}},
        // The second act's notes read on the spot, and the entries kept under the task.
        {"level5_rule", "Level5", {{"CON", 1}, {"Level", 6}}, 25, {"Story/Rule.Picap"}},
        {"level5_funerals", "Level5", {{"CON", 1}, {"Level", 6}}, 25, {"Story/Funerals.Picap"}},
        {"level6_keys", "Level6", {{"CON", 1}, {"Level", 7}}, 23, {"+HUD/KeysEntry", "+HUD/Messages/Keys"}},
        {"level6_pocketbook", "Level6", {{"CON", 1}, {"Level", 7}}, 23, {"+Story/Watchman/PocketBook", "Story/Watchman/PocketBook.Picap"}},
        {"level6_plaque", "Level6", {{"CON", 1}, {"Level", 7}}, 23, {"Story/Plaque.Picap"}},
        {"level7_letter", "Level7", {{"CON", 1}, {"Level", 8}}, 9, {"Story/Letter.Picap"}},
        {"level7_measures", "Level7", {{"CON", 1}, {"Level", 8}}, 9, {"Story/Measures.Picap"}},
        {"level8_visitors", "Level8", {{"CON", 1}, {"Level", 9}}, 9, {"Story/Visitors.Picap"}},
        {"level8_inscription", "Level8", {{"CON", 1}, {"Level", 9}}, 9, {"+Story/Kids/Inscription", "Story/Kids/Inscription.Picap"}},
        {"level8_entries", "Level8", {{"CON", 1}, {"Level", 9}}, 9, {"+HUD/KidsEntry", "+HUD/BookEntry", "+HUD/Messages/CatGone"}},
    };
    return all;
}

// sRGB channel 0..1 to linear light; relative luminance as the contrast formula defines it.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool isIcon(const std::string& text) {
    std::u32string t = gfx::decodeUtf8(text);
    std::erase_if(t, [](char32_t c) { return c == U' '; });
    if (t.empty() || t.size() > 2) return false;
    for (char32_t c : t)
        if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x400 && c <= 0x4FF))
            return false;
    return true;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class LayoutCheck : public ::testing::TestWithParam<int> {};

struct Found {
    Object* object;
    UILabel* label;
    Rect ink;
};

// One moment in one language: the problems found at every screen.
std::vector<std::string> check(const Moment& m, int lang) {
    std::vector<std::string> problems;
    const char* langName = lang == 1 ? "ru" : "en";
    EngineConfig cfg;
    cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
    if (m.fixture) cfg.dataRoots.insert(cfg.dataRoots.begin(), std::string(NR_TEST_DIR) + "/render/scenes");
    cfg.displayWidth = 1920;
    cfg.displayHeight = 1080;
    Engine e(cfg);
    e.prefs().setInt("NewLeng", lang);
    for (auto& [k, v] : m.prefs) e.prefs().setInt(k, v);
    if (!e.openScene(m.scene)) return {std::string(m.scene) + ": does not open"};
    const float dt = 1.0f / 30;
    for (float t = 0; t < m.settle; t += dt) e.frame(dt);
    for (std::string step : m.steps) {
        for (size_t p; (p = step.find('$')) != std::string::npos;) step.replace(p, 1, lang == 1 ? "RU" : "EN");
        Scene& s = *e.scene();
        if (step[0] == '+' || step[0] == '-') {
            Object* o = s.find(step.substr(1));
            if (!o) return {std::string(m.name) + ": no object " + step.substr(1)};
            o->setActive(step[0] == '+');
        } else {
            size_t dot = step.rfind('.');
            Object* o = s.find(step.substr(0, dot));
            if (!o || sendMessage(o, step.substr(dot + 1), {}) == 0) return {std::string(m.name) + ": cannot run " + step};
        }
        e.frame(dt);
    }
    e.frame(dt);

    gfx::Renderer& r = *gpu().renderer;
    const gfx::Font* font = r.font();
    if (!font) return {"no font"};
    Presenter presenter(r);
    for (const Screen& sc : kScreens) {
        e.setDisplay(sc.w, sc.h);
        e.setResolution(sc.w / 2, sc.h / 2, false);  // half size: the contrast needs no more
        e.frame(0);
        const float dp = float(sc.h) / kPhoneDpHeight;
        const Rect screen{0, 0, float(sc.w), float(sc.h)};
        std::string where = std::string(m.name) + " " + langName + " " + sc.name + ": ";

        std::vector<UIButton*> buttons;
        std::vector<Found> labels;
        std::vector<UIWidget*> covers;  // sprites that hide what is under them, and full-screen finger catchers
        e.scene()->forEachObject([&](Object& o) {
            if (!o.activeInHierarchy()) return;
            for (auto* b : o.getAll<UIButton>())
                if (b->isActiveAndEnabled() && !b->stretch) buttons.push_back(b);
            for (auto* sp : o.getAll<UISprite>())
                if (sp->isActiveAndEnabled() && sp->color.a >= 0.5f) covers.push_back(sp);
            for (auto* b : o.getAll<UIButton>())
                if (b->isActiveAndEnabled() && b->stretch) covers.push_back(b);
            for (auto* l : o.getAll<UILabel>()) {
                if (!l->isActiveAndEnabled() || l->decorative || l->text.empty() || l->color.a < 0.05f) continue;
                Rect box = l->screenRect(sc.w, sc.h);
                gfx::TextStyle st;
                st.size = l->fontSize * float(sc.h) / UIWidget::kReferenceHeight;
                st.bold = l->bold;
                Vec2 ink = font->measure(l->text, st, box.w);
                for (char32_t c : gfx::decodeUtf8(l->text))
                    if (c > U' ' && !font->hasGlyph(c, l->bold)) {
                        problems.push_back(where + "\"" + l->text + "\" (" + o.path() + ") has a letter the font lacks");
                        break;
                    }
                if (ink.x > box.w + 1.5f)
                    problems.push_back(where + "\"" + l->text + "\" (" + o.path() + ") is wider than its box");
                if (ink.y > box.h + 2)
                    problems.push_back(where + "\"" + l->text + "\" (" + o.path() + ") is taller than its box: " +
                                       std::to_string(int(ink.y)) + " px in " + std::to_string(int(box.h)));
                float x = l->align == 0 ? box.x : l->align == 2 ? box.x + box.w - ink.x : box.x + (box.w - ink.x) / 2;
                Rect inkBox{x, box.y + (box.h - ink.y) / 2, ink.x, ink.y};
                if (inkBox.x < -0.5f || inkBox.y < -0.5f || inkBox.x + inkBox.w > sc.w + 0.5f || inkBox.y + inkBox.h > sc.h + 0.5f)
                    problems.push_back(where + "\"" + l->text + "\" (" + o.path() + ") runs off the screen");
                labels.push_back({&o, l, inkBox});
            }
        });
        for (UIButton* b : buttons) {
            Rect rc = b->screenRect(sc.w, sc.h);
            float shortSide = std::min(rc.w, rc.h) / dp;
            if (shortSide < kMinTargetDp - 0.01f)
                problems.push_back(where + b->object().path() + " is a " + std::to_string(int(shortSide)) + " dp target");
            if (rc.x < -0.5f || rc.y < -0.5f || rc.x + rc.w > sc.w + 0.5f || rc.y + rc.h > sc.h + 0.5f)
                problems.push_back(where + b->object().path() + " is partly off the screen");
        }
        // Covered: a panel drawn above hides the rectangle (what a paused or open panel dims is
        // not to be read or reached until it goes).
        auto coveredAbove = [&](Rect rc, int depth, const Object* self) {
            for (UIWidget* c : covers) {
                if (c->depth <= depth || &c->object() == self) continue;
                Rect cr = c->screenRect(sc.w, sc.h);
                if (cr.x <= rc.x + 0.5f && cr.y <= rc.y + 0.5f && cr.x + cr.w >= rc.x + rc.w - 0.5f && cr.y + cr.h >= rc.y + rc.h - 0.5f)
                    return true;
            }
            return false;
        };
        std::erase_if(labels, [&](const Found& f) { return coveredAbove(f.ink, f.label->depth, f.object); });
        // A text over a control it is not part of hides it.
        for (const Found& f : labels)
            for (UIButton* b : buttons) {
                bool mine = false;
                for (Object* p = f.object; p && !mine; p = p->parent()) mine = p == &b->object();
                Rect br = b->screenRect(sc.w, sc.h);
                if (mine || !overlaps(f.ink, br) || f.label->depth < b->depth || coveredAbove(br, b->depth, nullptr)) continue;
                problems.push_back(where + "\"" + f.label->text + "\" (" + f.object->path() + ") lies over " + b->object().path());
            }

        // Contrast: the same moment drawn without its texts, the background measured under each.
        std::vector<float> alphas;
        for (const Found& f : labels) {
            alphas.push_back(f.label->color.a);
            f.label->color.a = 0;
        }
        presenter.draw(e);
        gfx::Image bg = r.readPixels();
        for (size_t i = 0; i < labels.size(); ++i) labels[i].label->color.a = alphas[i];
        presenter.draw(e);
        std::string err;
        gfx::savePng(gfx::testing::outDir() + "/layout_" + m.name + "_" + langName + "_" + sc.name + ".png", r.readPixels(), &err);
        const float sx = float(bg.width) / float(sc.w), sy = float(bg.height) / float(sc.h);
        for (const Found& f : labels) {
            Rect ib = f.ink;
            int x0 = std::max(0, int(ib.x * sx)), y0 = std::max(0, int(ib.y * sy));
            int x1 = std::min(bg.width, int((ib.x + ib.w) * sx) + 1), y1 = std::min(bg.height, int((ib.y + ib.h) * sy) + 1);
            std::vector<double> lum;
            double mr = 0, mg = 0, mb = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t* p = bg.pixel(x, y);
                    lum.push_back(luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
                    mr += p[0] / 255.0, mg += p[1] / 255.0, mb += p[2] / 255.0;
                }
            if (lum.empty()) continue;
            const double n = double(lum.size());
            mr /= n, mg /= n, mb /= n;
            std::sort(lum.begin(), lum.end());
            const Color c = f.label->color;
            const double a = c.a;
            const double text = luminance(a * c.r + (1 - a) * mr, a * c.g + (1 - a) * mg, a * c.b + (1 - a) * mb);
            // The worst of the background: its brightest tenth under light text, darkest under dark.
            const double back = text > lum[lum.size() / 2] ? lum[lum.size() * 9 / 10] : lum[lum.size() / 10];
            const double need = isIcon(f.label->text) ? 3.0 : 4.5;
            const double got = contrast(text, back);
            if (got < need) {
                std::ostringstream o;
                o.precision(2);
                o << std::fixed << where << "\"" << f.label->text << "\" (" << f.object->path() << ") has " << got << ":1 contrast";
                problems.push_back(o.str());
            }
        }
    }
    return problems;
}

TEST_P(LayoutCheck, TargetsTextsAndContrast) {
    ASSERT_NE(gpu().renderer, nullptr) << gpu().error;
    const Moment& m = moments()[GetParam()];
    for (int lang : {2, 1}) {
        std::vector<std::string> problems = check(m, lang);
        std::string all;
        for (size_t i = 0; i < problems.size() && i < 40; ++i) all += "  " + problems[i] + "\n";
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all;
    }
}

// The check itself: a screen with one fault of each kind, and one of each done right.
TEST(LayoutCheckFaults, EachFaultIsFoundAndNothingElse) {
    ASSERT_NE(gpu().renderer, nullptr) << gpu().error;
    Moment m{"faults", "LayoutFaults", {}, 0.1f, {}, true};
    std::vector<std::string> problems = check(m, 2);
    auto count = [&](const std::string& what) {
        return std::count_if(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(what) != std::string::npos; });
    };
    const int screens = int(std::size(kScreens));
    EXPECT_EQ(count("Small is a"), screens) << "a 40-px-high button is under 48 dp";
    EXPECT_EQ(count("Big is a"), 0);
    EXPECT_EQ(count("\"A sentence far too long for its little box\" (Cramped) is taller than its box"), screens);
    EXPECT_EQ(count("(Roomy)"), 0);
    EXPECT_EQ(count("\"Dim\" (Dim) has"), screens) << "dark grey on black";
    EXPECT_EQ(count("(Bright)"), 0);
    EXPECT_EQ(count("(Edge) runs off the screen"), screens);
    EXPECT_EQ(count("(OverStick) lies over Stick"), screens);
    EXPECT_EQ(count("(Logo)"), 0) << "a decorative label is no text to read";
    EXPECT_EQ(int(problems.size()), 5 * screens);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryView, LayoutCheck, ::testing::Range(0, int(moments().size())),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(moments()[i.param].name); });

}  // namespace
}  // namespace nr
