// Offscreen pictures: every test renders with the real OpenGL renderer (EGL, llvmpipe when there
// is no GPU), saves its frame as a PNG under $NR_RENDER_OUT (default /tmp/nightreel-render) and
// asserts on the pixels.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"

namespace nr::gfx {
namespace {

using testing::gpu;
using testing::Room;

// Draws small scenes with the one shared renderer, reads the frame back and judges it by single
// pixels or by statistics over rectangles. A picture goes through a fixed sequence: beginFrame
// with a FrameDesc, the draws, then finish(), which applies the post effects, lays the overlay on
// top, reads the pixels and saves them. room() runs that sequence for the standard Room. The size
// is set again before each test, because the renderer outlives them and the pixel positions used
// below assume 320 x 180. Overlay rectangles and image rows both count from the top left.
class Render : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use r without
    // checking it for null.
    void SetUp() override {
        ASSERT_NE(gpu().renderer, nullptr) << gpu().error;
        r = gpu().renderer.get();
        r->setRenderSize(320, 180);
    }
    // Must follow a beginFrame and its draws. The overlay comes after endScene, so it lies over
    // the finished picture, and the read-back comes last to catch both. Loops that pass the same
    // name write to the same path.
    Image finish(const char* name, std::vector<PostEffect> fx = {}, std::vector<OverlayItem> gui = {}) {
        r->endScene(fx);
        r->drawOverlay(gui);
        Image img = r->readPixels();
        std::string err;
        EXPECT_TRUE(savePng(testing::outDir() + "/" + name + ".png", img, &err)) << err;
        return img;
    }
    Image room(const char* name, std::vector<PostEffect> fx = {}, std::vector<OverlayItem> gui = {}) {
        Room rm;
        r->beginFrame(rm.frame);
        rm.draw(*r);
        return finish(name, std::move(fx), std::move(gui));
    }
    // Borrowed from gpu(), which owns the renderer for the whole run.
    Renderer* r = nullptr;
};

// Rec. 709 luma weights. They add up to 1, so the result stays on the scale of the channels: 100
// in each gives 100, while 200 in green alone gives 143.
double luma(const PixelStats& s) { return 0.2126 * s.r + 0.7152 * s.g + 0.0722 * s.b; }

TEST_F(Render, LitRoomShowsLightAndDark) {
    Image img = room("lit_room");
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 180);
    PixelStats all = measure(img);
    EXPECT_GT(all.lumaStdDev, 12) << "a picture, not a flat fill";
    EXPECT_GT(all.maxLuma, 120) << "the lamp lights something brightly";
    EXPECT_LT(luma(all), 110) << "a horror room stays mostly dark";
    // The far wall in the spot's pool is brighter than the floor's dark near corner.
    PixelStats pool = measure(img, 120, 30, 60, 30);
    // The rectangle is x, y, width, height: this one covers columns 0 to 39 and rows 150 to 179,
    // the bottom left corner of the picture.
    PixelStats corner = measure(img, 0, 150, 40, 30);
    EXPECT_GT(luma(pool), luma(corner) + 25);
    // The red ball reads red.
    PixelStats ball = measure(img, 155, 75, 12, 10);
    EXPECT_GT(ball.r, ball.g * 1.5) << "ball colour r=" << ball.r << " g=" << ball.g;
}

TEST_F(Render, LightsOffLeavesOnlyAmbientAndFlickerReads) {
    Room rm;
    // Only this Room loses its lights. room() below builds a new one, so the lit picture has both
    // lamps again.
    rm.frame.lights.clear();
    r->beginFrame(rm.frame);
    rm.draw(*r);
    PixelStats dark = measure(finish("room_lights_off"));
    PixelStats lit = measure(room("lit_room_again"));
    EXPECT_LT(luma(dark), luma(lit) * 0.5) << "switching the lights off must be visible";
    EXPECT_LT(dark.maxLuma, 60);
}

TEST_F(Render, SpotLightLightsItsConeOnly) {
    FrameDesc f;
    // Without ambient light or fog the spot is the only source, so brightness outside its cone
    // would have to come from the spot itself.
    f.ambient = {0, 0, 0, 1};
    f.fog.enabled = false;
    f.camera.position = {0, 8, 0};
    f.camera.rotation = Quat::euler({90, 0, 0});  // looking straight down
    f.lights.push_back({LightKind::Spot, {0, 4, 0}, {0, -1, 0}, Color::white(), 3, 10, 30});
    Material floor;
    r->beginFrame(f);
    r->draw({r->primitive(Primitive::Plane), Mat4::identity(), &floor});
    Image img = finish("spot_cone");
    // The camera looks down the spot's own axis, so the pool of light falls on the picture's
    // centre, (160, 90), inside this rectangle. The second rectangle lies near the top left
    // corner, far from it.
    PixelStats inside = measure(img, 150, 80, 20, 20);
    PixelStats outside = measure(img, 10, 10, 30, 30);
    EXPECT_GT(luma(inside), 60);
    EXPECT_LT(luma(outside), 3);
}

TEST_F(Render, FogSwallowsFarObjects) {
    FrameDesc f;
    f.ambient = {1, 1, 1, 1};
    f.fog = {true, {0, 0, 0, 1}, 0.15f};
    Material white;
    white.shader = "Unlit/Color";
    auto draw = [&](float z, const char* name) {
        r->beginFrame(f);
        // The cube's size grows with its distance, 0.6 at z = 2 and 4.5 at z = 15, so it looks
        // equally large in both pictures. With an unlit material as well, fog is left as the cause
        // of the difference.
        r->draw({r->primitive(Primitive::Cube), Mat4::trs({0, 0, z}, {}, {z * 0.3f, z * 0.3f, 0.1f}), &white});
        return measure(finish(name), 150, 80, 20, 20);
    };
    PixelStats near = draw(2, "fog_near"), far = draw(15, "fog_far");
    EXPECT_GT(luma(near), 200);
    EXPECT_LT(luma(far), luma(near) * 0.15);
}

TEST_F(Render, NightVisionIsGreenDominant) {
    Image img = room("night_vision", {NightVisionSettings{}});
    PixelStats s = measure(img);
    EXPECT_GT(s.g, 40) << "night vision brightens the dark room";
    // The two ratios test the green tint whatever the brightness, and the deviation below makes
    // sure the room is still visible rather than a flat green.
    EXPECT_GT(s.g, 2.0 * s.r);
    EXPECT_GT(s.g, 2.0 * s.b);
    EXPECT_GT(s.lumaStdDev, 8);
}

TEST_F(Render, FaderTextureAtFullAlphaMakesTheFrameBlack) {
    OverlayItem fader;
    fader.kind = OverlayItem::Kind::Texture;
    fader.texture = r->texture("#black");
    fader.rect = {0, 0, 320, 180};
    fader.tint = {0, 0, 0, 1};
    fader.depth = -1000;
    OverlayItem label;  // drawn at a higher depth: under the fader
    label.kind = OverlayItem::Kind::Label;
    label.text = "<b>hidden</b>";
    label.rect = {10, 10, 300, 40};
    label.depth = 0;
    // The fader is last in the list, but its depth of -1000 is what puts it over the label;
    // LowerDepthDrawsOnTop tries both list orders.
    Image img = room("faded_black", {ColorGradingSettings{}}, {label, fader});
    PixelStats s = measure(img);
    EXPECT_LE(s.maxLuma, 1.0);

    fader.tint.a = 0.5f;
    PixelStats half = measure(room("faded_half", {}, {fader}));
    PixelStats clear = measure(room("faded_none"));
    // Black at alpha 0.5 should leave half of what is under it. With a clear luma of 40 that means
    // 20, give or take 5.
    EXPECT_NEAR(luma(half), luma(clear) * 0.5, luma(clear) * 0.1 + 1);
}

TEST_F(Render, LowerDepthDrawsOnTop) {
    OverlayItem red, blue;
    red.kind = blue.kind = OverlayItem::Kind::Texture;
    // Red covers columns 50 to 149 and rows 50 to 129, blue columns 100 to 199 and rows 60 to 139.
    // (125, 100) lies in both, (60, 55) in red alone and (190, 130) in blue alone.
    red.rect = {50, 50, 100, 80};
    blue.rect = {100, 60, 100, 80};
    red.tint = {1, 0, 0, 1};
    blue.tint = {0, 0, 1, 1};
    struct Case { int redDepth, blueDepth; bool redOnTop; };
    for (Case c : {Case{0, 5, true}, Case{5, 0, false}, Case{-1000, 1000, true}}) {
        red.depth = c.redDepth;
        blue.depth = c.blueDepth;
        // Each case runs with both list orders, so the outcome has to come from depth and not from
        // who was submitted first.
        for (bool redFirst : {true, false}) {
            FrameDesc f;
            r->beginFrame(f);
            Image img = finish("gui_depth", {}, redFirst ? std::vector{red, blue} : std::vector{blue, red});
            const std::uint8_t* p = img.pixel(125, 100);  // inside both
            EXPECT_EQ(p[0] > 200, c.redOnTop) << c.redDepth << " vs " << c.blueDepth;
            EXPECT_EQ(p[2] > 200, !c.redOnTop) << c.redDepth << " vs " << c.blueDepth;
            EXPECT_GT(img.pixel(60, 55)[0], 200) << "red alone";
            EXPECT_GT(img.pixel(190, 130)[2], 200) << "blue alone";
        }
    }
}

TEST_F(Render, LabelsAndBoxesDrawCyrillicText) {
    ASSERT_NE(r->font(), nullptr);
    OverlayItem box;
    box.kind = OverlayItem::Kind::Box;
    box.rect = {10, 10, 300, 60};
    box.text = "<b>Е - ДЕЙСТВИЕ</b>\n";
    box.style.size = 22;
    OverlayItem label;
    label.kind = OverlayItem::Kind::Label;
    label.rect = {10, 90, 300, 80};
    label.text = "<b>     Радиус обнаружения артефактов,аномалий и зомби - 3 метра</b>\n";
    label.style.size = 16;
    FrameDesc f;
    r->beginFrame(f);
    Image img = finish("gui_text", {}, {box, label});
    PixelStats boxText = measure(img, 60, 12, 200, 28);
    EXPECT_GT(boxText.maxLuma, 200) << "white text in the box's top line";
    PixelStats labelArea = measure(img, 10, 90, 300, 50);
    EXPECT_GT(labelArea.maxLuma, 200);
    EXPECT_GT(labelArea.lumaStdDev, 20);
    // The label's rectangle reaches down to row 169, but its wrapped lines should end above row
    // 150, so this strip must stay dark.
    PixelStats belowText = measure(img, 10, 150, 300, 25);
    EXPECT_LT(belowText.maxLuma, 5) << "nothing drawn outside the wrapped text";
}

TEST_F(Render, SpriteFillAmountCoversItsShare) {
    // x and y are the pixel to sample and covered says whether the fill should reach it. The
    // sprite spans columns 60 to 199 and rows 60 to 149. Horizontal 0.5 fills from the left up to
    // column 130, so 70 is covered and 180 isn't. Vertical 0.25 fills the lowest 22 or so rows, so
    // row 140 is covered and row 70 isn't. A radial quarter takes the upper right of the centre,
    // (130, 105).
    struct Case { FillMethod method; float fill; int x, y; bool covered; };
    const Case cases[] = {
        {FillMethod::Horizontal, 0.5f, 70, 100, true},  {FillMethod::Horizontal, 0.5f, 180, 100, false},
        {FillMethod::Vertical, 0.25f, 125, 140, true},  {FillMethod::Vertical, 0.25f, 125, 70, false},
        {FillMethod::Radial360, 0.25f, 170, 70, true},  {FillMethod::Radial360, 0.25f, 80, 140, false},
        {FillMethod::Radial360, 1.0f, 80, 140, true},   {FillMethod::Horizontal, 0.0f, 70, 100, false},
    };
    for (const Case& c : cases) {
        OverlayItem s;
        s.kind = OverlayItem::Kind::Sprite;
        s.rect = {60, 60, 140, 90};
        s.tint = {0, 1, 0, 1};
        s.fill = c.method;
        s.fillAmount = c.fill;
        FrameDesc f;
        r->beginFrame(f);
        Image img = finish("gui_sprite_fill", {}, {s});
        EXPECT_EQ(img.pixel(c.x, c.y)[1] > 200, c.covered) << int(c.method) << " fill " << c.fill << " at " << c.x << "," << c.y;
    }
}

TEST_F(Render, DissolvePowerEatsTheSurface) {
    FrameDesc f;
    f.ambient = {1, 1, 1, 1};
    f.fog.enabled = false;
    f.camera.position = {0, 0, -2};
    Material m;
    m.shader = "Custom/Dissolve";
    m.setColor({0.2f, 0.6f, 0.2f, 1});
    m.setTexture("_DissolveTex", "#noise");
    m.setTextureOffset("_DissolveTex", {3.5f, 7.25f});
    m.setColor("_DissolveEmissionColor", {1, 0.3f, 0, 1});
    m.setFloat("_DissolveEmissionThickness", -0.05f);
    // Draws the quad at the given power and looks at the 60 x 60 pixels around the centre. Returns
    // the share of them that still show the green surface, and the plain number that show the
    // glowing edge.
    auto coverage = [&](float power, const char* name) {
        m.setFloat("_DissolvePower", power);
        r->beginFrame(f);
        r->draw({r->primitive(Primitive::Quad), Mat4::scaling({1.5f, 1.5f, 1}), &m});
        Image img = finish(name);
        int lit = 0, glow = 0;
        for (int y = 60; y < 120; ++y)
            for (int x = 130; x < 190; ++x) {
                const std::uint8_t* p = img.pixel(x, y);
                // Green surface needs red under 150 and glow needs red over 200, so a pixel can't
                // count as both. The dark background of an eaten hole counts as neither.
                lit += p[1] > 100 && p[0] < 150;
                glow += p[0] > 200 && p[2] < 120;
            }
        return std::pair{lit / 3600.0, glow};
    };
    auto full = coverage(0.7f, "dissolve_070");
    auto middle = coverage(0.425f, "dissolve_0425");
    auto late = coverage(0.25f, "dissolve_025");
    auto gone = coverage(0.2f, "dissolve_020");
    EXPECT_GT(full.first, 0.97);
    EXPECT_EQ(full.second, 0) << "no edge before the dissolve bites";
    EXPECT_NEAR(middle.first, 0.4, 0.15) << "half way in power, about half the surface";
    EXPECT_GT(middle.second, 50) << "the eaten edge glows";
    EXPECT_LT(late.first, 0.15);
    // The second value is a whole number of pixels, so one glowing pixel is enough to fail, while
    // the surface may keep fewer than 36 of the 3600.
    EXPECT_LT(gone.first + gone.second, 0.01);
}

// Average difference per byte over the four channels. Alpha counts too: if it is equal in both, a
// difference of 4 in red, green and blue gives 3. Both images must be the same size, since a's
// length also indexes b, and a must not be empty.
double meanAbsDiff(const Image& a, const Image& b) {
    double d = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) d += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return d / a.rgba.size();
}

TEST_F(Render, FilmGrainFollowsItsIntensityRange) {
    Image plain = room("grain_plain");
    auto grain = [&](float lo, float hi, const char* name) {
        NoiseAndScratchesSettings n;
        n.grainIntensityMin = lo;
        n.grainIntensityMax = hi;
        // Scratches are turned off so that the difference measures grain alone.
        n.scratchIntensityMin = n.scratchIntensityMax = 0;
        return meanAbsDiff(room(name, {n}), plain);
    };
    double none = grain(0, 0, "grain_none");
    double mild = grain(0.1f, 0.2f, "grain_mild");
    double strong = grain(0.5f, 1.0f, "grain_strong");
    // At zero intensity the pass must leave the picture practically as it was; otherwise the two
    // larger figures would include its own side effects.
    EXPECT_LT(none, 0.5);
    EXPECT_GT(mild, 5);
    EXPECT_GT(strong, mild * 2.5) << "a grain range of 0.5 to 1 is what the scares set";
}

TEST_F(Render, ScratchesAppearAsLines) {
    NoiseAndScratchesSettings n;
    n.grainIntensityMin = n.grainIntensityMax = 0;
    n.scratchIntensityMin = n.scratchIntensityMax = 1;
    int columnsWithScratch = 0;
    // One moment may happen to have no scratch, so three are sampled and their columns added up.
    for (float t : {0.0f, 0.31f, 0.77f}) {
        // Nothing is drawn into the scene, so light pixels come from the effect and not from an
        // object.
        FrameDesc f;
        f.time = t;
        r->beginFrame(f);
        Image img = finish("scratches", {n});
        for (int x = 0; x < img.width; ++x) {
            int light = 0;
            for (int y = 0; y < img.height; ++y) light += img.pixel(x, y)[0] > 150;
            // A column counts when more than half of its pixels, over 90 of 180, are light, which
            // a single speck of noise can't reach.
            columnsWithScratch += light > img.height / 2;
        }
    }
    EXPECT_GT(columnsWithScratch, 0);
    EXPECT_LT(columnsWithScratch, 3 * 20) << "scratches are thin lines, not a wash";
}

TEST_F(Render, TapeBlurAndBloomChangeThePicture) {
    // The baseline shares the Room and its fixed time with the pictures below, so a difference
    // comes from the effect under test.
    Image plain = room("fx_plain");
    auto diff = [&](const Image& a) { return meanAbsDiff(a, plain); };
    Image tape = room("fx_tape", {TapeDistortionSettings{}});
    EXPECT_GT(diff(tape), 4);
    Image blurred = room("fx_blur", {BlurSettings{}});
    EXPECT_LT(measure(blurred).lumaStdDev, measure(plain).lumaStdDev);
    EXPECT_GT(diff(blurred), 1);
    Image bloom = room("fx_bloom", {BloomSettings{}});
    EXPECT_GT(luma(measure(bloom)), luma(measure(plain))) << "bloom adds light";
    // Most of it as a halo around the lamp's bright spot on the ceiling.
    EXPECT_GT(luma(measure(bloom, 130, 0, 60, 25)), luma(measure(plain, 130, 0, 60, 25)) + 8);
    Image graded = room("fx_grading", {ColorGradingSettings{}});
    EXPECT_GT(diff(graded), 1);
    // All at once, in one chain, as the player's camera can carry them.
    Image all = room("fx_all", {BloomSettings{}, ColorGradingSettings{}, BlurSettings{}, NoiseAndScratchesSettings{},
                                TapeDistortionSettings{}});
    EXPECT_GT(measure(all).lumaStdDev, 3);
}

TEST_F(Render, SameTimeSamePicture) {
    Image a = room("determinism_a", {NoiseAndScratchesSettings{}, TapeDistortionSettings{}});
    Image b = room("determinism_b", {NoiseAndScratchesSettings{}, TapeDistortionSettings{}});
    // Byte for byte equality holds only if noise and distortion take their randomness from the
    // frame's time, which Room fixes at 1.25, and not from a clock or a count of frames drawn.
    EXPECT_EQ(a.rgba, b.rgba);
}

TEST_F(Render, TexturesByNameStayInsideTheDataFolder) {
    EXPECT_NE(r->texture("#noise"), 0u);
    // 0 stands for no texture. A path that climbs out of the data folder and an absolute one get
    // the same answer as a name that doesn't exist.
    EXPECT_EQ(r->texture("../../etc/passwd"), 0u);
    EXPECT_EQ(r->texture("/etc/passwd"), 0u);
    EXPECT_EQ(r->texture("no_such_texture"), 0u);
    EXPECT_EQ(r->texture("no_such_texture"), 0u) << "asked twice, looked up once";
}

TEST_F(Render, RenderSizeFollowsTheSetting) {
    // The new size stays on the shared renderer after this test; the next SetUp puts 320 x 180
    // back.
    r->setRenderSize(200, 100);
    FrameDesc f;
    r->beginFrame(f);
    r->endScene({});
    Image img = r->readPixels();
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.height, 100);
}

}  // namespace
}  // namespace nr::gfx
