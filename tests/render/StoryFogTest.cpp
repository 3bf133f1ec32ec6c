// Every story scene is foggy: its environment keeps fog on (or it has none and gets the default
// thin dark fog), so the dark swallows what is far.
#include <gtest/gtest.h>

#include "engine/render/RenderComponents.h"
#include "tests/support/EngineTest.h"

namespace nr {
namespace {

class StoryFog : public test::EngineTest {};

TEST_F(StoryFog, EveryStorySceneHasDistanceFog) {
    for (const char* name : {"Intro", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8",
                             "Level9", "Level10", "Level11"}) {
        ASSERT_TRUE(engine->openScene(name)) << name;
        engine->frame(kDt);
        RenderEnvironment* env = RenderEnvironment::current();
        RenderEnvironment defaults;
        const RenderEnvironment& e = env ? *env : defaults;
        EXPECT_TRUE(e.fog) << name;
        EXPECT_GT(e.fogDensity, 0.01f) << name;
    }
}

}  // namespace
}  // namespace nr
