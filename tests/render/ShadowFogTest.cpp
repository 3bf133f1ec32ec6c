// Light and dark: shadow maps darken what a caster hides from its light, soft at the top quality
// and absent at the lowest; fog thickens with distance.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/RenderComponents.h"

namespace nr::gfx {
namespace {

using testing::gpu;

double luma(const PixelStats& s) { return 0.2126 * s.r + 0.7152 * s.g + 0.0722 * s.b; }

class LightAndDark : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gpu().renderer, nullptr) << gpu().error;
        r = gpu().renderer.get();
        r->setRenderSize(320, 180);
    }
    // A box floating over a floor, lit from the left by a spot light (or a lamp that shines
    // down), seen from straight above: its shadow falls on the floor right of it.
    Image boxOverFloor(const char* name, int maps, int filter, LightKind kind = LightKind::Spot, float intensity = 4) {
        FrameDesc f;
        f.ambient = {0.02f, 0.02f, 0.02f, 1};
        f.fog.enabled = false;
        f.camera.position = {0, 10, 0};
        f.camera.rotation = Quat::euler({90, 0, 0});
        LightDesc l{kind, {-3, 5, 0}, Vec3{3, -3.5f, 0}.normalized(), Color::white(), intensity, 14, 70};
        l.shadows = true;
        f.lights.push_back(l);
        f.shadowMaps = maps;
        f.shadowFilter = filter;
        f.shadowResolution = 512;
        r->beginFrame(f);
        r->draw({r->primitive(Primitive::Plane), Mat4::identity(), &floor});
        r->draw({r->primitive(Primitive::Cube), Mat4::trs({0, 1.5f, 0}, {}, {1.2f, 1.2f, 1.2f}), &floor});
        r->endScene({});
        r->drawOverlay({});
        Image img = r->readPixels();
        std::string err;
        EXPECT_TRUE(savePng(testing::outDir() + "/" + name + ".png", img, &err)) << err;
        return img;
    }
    // The floor 1.4 m right of the box (in its shadow) and 1.4 m left of it (in the light).
    static double shaded(const Image& img) { return luma(measure(img, 181, 87, 6, 6)); }
    static double open(const Image& img) { return luma(measure(img, 133, 87, 6, 6)); }
    Material floor;
    Renderer* r = nullptr;
};

TEST_F(LightAndDark, ShadowsDarkenWhatTheBoxHidesFromTheLight) {
    Image none = boxOverFloor("shadow_off", 0, 1);
    Image hard = boxOverFloor("shadow_hard", 1, 0);
    EXPECT_EQ(r->frameStats().shadowMaps, 1);
    EXPECT_GT(shaded(none), 60) << "without shadow maps the floor there is lit";
    EXPECT_LT(shaded(hard), shaded(none) * 0.25) << "the box's shadow";
    EXPECT_GT(open(hard), 60) << "the floor the light reaches stays lit";
    EXPECT_NEAR(open(hard), open(none), 6) << "a shadow map takes nothing from lit surfaces";
    // Fading the light (a flicker, a fade) still fades it, shadow and all.
    Image dim = boxOverFloor("shadow_dim", 1, 0, LightKind::Spot, 2);
    EXPECT_NEAR(open(dim), open(hard) * 0.5, open(hard) * 0.12);
    EXPECT_LT(shaded(dim), shaded(none) * 0.2);
}

TEST_F(LightAndDark, SoftShadowsHaveAPenumbraAndALampShadowsToo) {
    Image hard = boxOverFloor("shadow_edge_hard", 1, 0);
    Image soft = boxOverFloor("shadow_edge_soft", 1, 2);
    // Across the shadow's edge: the hard one steps, the soft one has more grey steps between.
    auto greys = [](const Image& img) {
        // Along the floor through the shadow's far edge, between its core and the lit floor.
        double lit = luma(measure(img, 228, 88, 2, 4)), core = luma(measure(img, 190, 88, 2, 4));
        int n = 0;
        for (int x = 192; x < 228; ++x) {
            double l = luma(measure(img, x, 88, 1, 4));
            if (l > core + 0.15 * (lit - core) && l < core + 0.85 * (lit - core)) ++n;
        }
        return n;
    };
    EXPECT_GT(greys(soft), greys(hard)) << "the soft filter widens the penumbra";
    EXPECT_LT(shaded(soft), shaded(hard) + 10) << "and keeps the core dark";
    // A point lamp that is asked to cast shadows casts them into the cone it faces.
    Image lamp = boxOverFloor("shadow_lamp", 1, 1, LightKind::Point, 6);
    EXPECT_LT(shaded(lamp), open(lamp) * 0.3);
}

TEST_F(LightAndDark, QualityLevelsScaleTheShadows) {
    EXPECT_EQ(qualityLevel(0).shadowMaps, 0) << "no shadows at the lowest level";
    EXPECT_GT(qualityLevel(1).shadowMaps, 0);
    Light spot, sun, lamp, lampOn;
    spot.kind = "Spot";
    sun.kind = "Directional";
    lampOn.shadows = "on";
    EXPECT_TRUE(spot.castsShadows());
    EXPECT_FALSE(sun.castsShadows()) << "a directional light casts only when asked";
    EXPECT_FALSE(lamp.castsShadows());
    EXPECT_TRUE(lampOn.castsShadows());
    EXPECT_EQ(qualityLevel(5).shadowFilter, 2) << "soft shadows at the highest";
    for (int l = 1; l < 6; ++l) {
        EXPECT_GE(qualityLevel(l).shadowMaps, qualityLevel(l - 1).shadowMaps);
        EXPECT_GE(qualityLevel(l).shadowFilter, qualityLevel(l - 1).shadowFilter);
    }
}

TEST_F(LightAndDark, FogGrowsWithDistance) {
    FrameDesc f;
    f.ambient = {1, 1, 1, 1};
    f.fog = {true, {0, 0, 0, 1}, 0.08f};
    Material white;
    double last = 1e9;
    for (float z : {2.0f, 5.0f, 9.0f, 14.0f, 20.0f}) {
        r->beginFrame(f);
        // Grown with distance so that it fills the same part of the view.
        r->draw({r->primitive(Primitive::Cube), Mat4::trs({0, 0, z}, {}, {z * 0.4f, z * 0.4f, 0.1f}), &white});
        r->endScene({});
        r->drawOverlay({});
        double l = luma(measure(r->readPixels(), 150, 80, 20, 20));
        EXPECT_LT(l, last - 5) << "at " << z << " m the fog is thicker than nearer";
        last = l;
    }
    EXPECT_LT(last, 30) << "at 20 m little is left";
}

}  // namespace
}  // namespace nr::gfx
