// What each story scene costs to draw: draw calls and triangles of its first seconds at the
// default quality and at the highest, within a phone's budget. The table it leaves in
// $NR_RENDER_OUT/scene_cost.md is the one in docs/performance.md:
//   build/tests/nr_tests --gtest_filter='SceneCost*' && cat /tmp/nightreel-render/scene_cost.md
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestUtil.h"
#include "engine/render/Presenter.h"
#include "tests/support/EngineTest.h"

namespace nr {
namespace {

class SceneCost : public test::EngineTest {};

TEST_F(SceneCost, StoryScenesStayWithinAPhonesBudget) {
    auto& g = gfx::testing::gpu();
    ASSERT_NE(g.renderer, nullptr) << g.error;
    const char* scenes[] = {"Intro", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6",
                            "Level7", "Level8", "Level9", "Level10", "Level11"};
    std::ofstream md(gfx::testing::outDir() + "/scene_cost.md");
    md << "| scene | draw calls (quality 2) | triangles (quality 2) | shadow maps | draw calls (quality 5) | triangles (quality 5) |\n"
          "|---|---|---|---|---|---|\n";
    for (const char* name : scenes) {
        Presenter::Stats at[2];
        for (int k = 0; k < 2; ++k) {
            SetUp();  // a fresh engine for each run
            ASSERT_TRUE(engine->openScene(name)) << name;
            engine->setDisplay(640, 360);
            for (int f = 0; f < 60; ++f) engine->frame(kDt);
            engine->render().qualityLevel = k == 0 ? 2 : 5;  // after the scene's own settings applied theirs
            Presenter p(*g.renderer);
            p.draw(*engine);
            at[k] = p.stats();
        }
        if (at[1].meshes == 0) {  // a placeholder level (cards and carriers, no world yet)
            md << "| " << name << " | placeholder, no world yet | | | | |\n";
            continue;
        }
        md << "| " << name << " | " << at[0].drawCalls << " | " << at[0].triangles << " | " << at[0].shadowMaps << " | "
           << at[1].drawCalls << " | " << at[1].triangles << " |\n";
        if (std::string(name) == "Intro") EXPECT_GT(at[0].meshes, 50) << "the furnished house";
        // A mid-range phone draws a few hundred calls and a few hundred thousand triangles a frame.
        EXPECT_LT(at[1].drawCalls, 900) << name;
        EXPECT_LT(at[1].triangles, 400000) << name;
        EXPECT_GE(at[1].drawCalls, at[0].drawCalls) << name << ": the highest quality costs at least as much";
    }
}

}  // namespace
}  // namespace nr
