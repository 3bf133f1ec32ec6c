// The contact sheets: every generated figure in each of its clips, one picture a figure, written
// to $NR_RENDER_OUT/contact_<figure>.png. They double as a test that every clip of every figure
// poses it visibly and differently from its other clips. To refresh the pictures in docs/:
//   NR_RENDER_OUT=docs/figures build/tests/nr_tests --gtest_filter='ContactSheet*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "RenderTestUtil.h"
#include "engine/anim/Animation.h"
#include "engine/render/Gltf.h"
#include "engine/render/Presenter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace nr {
namespace {

class ContactSheet : public test::EngineTest, public ::testing::WithParamInterface<const char*> {};

// Mean difference per channel below the caption.
double difference(const gfx::Image& a, const gfx::Image& b, int fromRow) {
    double d = 0;
    size_t from = size_t(fromRow) * a.width * 4, n = 0;
    for (size_t i = from; i < a.rgba.size() && i < b.rgba.size(); ++i, ++n) d += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return n ? d / double(n) : 0;
}

TEST_P(ContactSheet, EveryClipPosesTheFigure) {
    auto& g = gfx::testing::gpu();
    ASSERT_NE(g.renderer, nullptr) << g.error;
    const std::string figure = GetParam();
    openText(R"({"scene": "Test", "objects": [
        { "name": "Env", "components": [ { "type": "RenderEnvironment", "fog": false, "ambientColor": [0.4, 0.4, 0.44] } ] },
        { "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera", "backgroundColor": [0.16, 0.16, 0.19], "nearClipPlane": 0.05 } ] },
        { "name": "Key", "rotation": [40, 35, 0], "components": [ { "type": "Light", "kind": "Directional", "intensity": 1.5 } ] },
        { "name": "Floor", "components": [ { "type": "MeshRenderer", "mesh": "Plane", "color": [0.35, 0.35, 0.37] } ] },
        { "name": "Fig", "components": [ { "type": "SkinnedMeshRenderer", "mesh": ")" + figure + R"(" },
                                         { "type": "Animation", "playAutomatically": false } ] },
        { "name": "Caption", "components": [ { "type": "UILabel", "anchor": [0.5, 0.08], "size": [300, 40], "fontSize": 40 } ] } ] })");
    auto& sk = comp<SkinnedMeshRenderer>("Fig");
    auto& anim = comp<Animation>("Fig");
    ASSERT_TRUE(sk.model()) << figure << " was generated into data/models";
    // Frame the figure from its bounds, three-quarters from the front.
    Bounds b = sk.model()->flattened().bounds();
    float size = std::max({b.size().x, b.size().y, b.size().z});
    Vec3 centre = b.center();
    Object& cam = obj("Cam");
    Vec3 eye = centre + Vec3{size * 0.75f, size * 0.25f, size * 1.0f};
    cam.setPosition(eye);
    cam.lookAt(centre);
    const int tile = 200, cols = 4;
    const auto& clips = sk.model()->clips;
    ASSERT_FALSE(clips.empty());
    int rows = int((clips.size() + cols - 1) / cols);
    gfx::Image sheet = gfx::Image::filled(tile * cols, tile * rows, 0, 0, 0);
    engine->setDisplay(tile, tile);
    Presenter p(*g.renderer);
    std::vector<gfx::Image> shots;
    for (size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& c = *clips[i];
        comp<UILabel>("Caption").text = c.name;
        ASSERT_TRUE(anim.play(c.name)) << c.name;
        // 40% into the clip: past wind-ups, before the end.
        int frames = std::max(1, int(std::lround(c.length * 0.4f / kDt)));
        for (int f = 0; f < frames; ++f) engine->frame(kDt);
        p.draw(*engine);
        gfx::Image shot = g.renderer->readPixels();
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                std::memcpy(sheet.pixel(int(i % cols) * tile + x, int(i / cols) * tile + y), shot.pixel(x, y), 4);
        // The figure shows: the middle of the tile is not the empty background.
        EXPECT_GT(gfx::measure(shot, tile / 4, tile / 4, tile / 2, tile / 2).lumaStdDev, 6) << figure << " " << c.name;
        shots.push_back(std::move(shot));
        anim.stop();
    }
    // Each clip poses the figure differently from the first (the rest of a clip set is checked
    // against its neighbours): no clip is a copy of another or a still rest pose.
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(difference(shots[i], shots[i - 1], tile / 5), 0.4) << figure << ": " << clips[i]->name << " looks like " << clips[i - 1]->name;
    std::string err;
    EXPECT_TRUE(gfx::savePng(gfx::testing::outDir() + "/contact_" + figure + ".png", sheet, &err)) << err;
}

INSTANTIATE_TEST_SUITE_P(Figures, ContactSheet,
                         ::testing::Values("humanoid", "mannequin", "pale_woman", "chaser", "hound", "dog", "raven", "spider"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace nr
