// The menus' crawling grain keeps to its jump and leaves the game's random source alone, so a
// seeded replay draws the same numbers in a level however long the player sat in the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "flow/FilmGrain.h"

namespace nr::test {
namespace {

TEST(FilmGrain, CrawlsWithinItsJumpWithoutDrawingFromTheGamesRandomSource) {
    log().setEcho(false);
    EngineConfig cfg;
    cfg.dataRoots = {std::string(NR_SOURCE_DIR) + "/data"};
    auto engine = std::make_unique<Engine>(cfg);
    ASSERT_TRUE(engine->openScene("MainMenu"));
    Object* grain = engine->scene()->find("Grain");
    ASSERT_NE(grain, nullptr);
    auto* sprite = grain->get<UISprite>();
    auto* crawl = grain->get<FilmGrain>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(crawl, nullptr);
    const float alpha = sprite->color.a;

    Random before = nr::random();
    Vec2 first{};
    bool moved = false;
    for (int i = 0; i < 120; ++i) {
        engine->frame(1.0f / 60);
        EXPECT_LE(std::fabs(sprite->offset.x), crawl->jump);
        EXPECT_LE(std::fabs(sprite->offset.y), crawl->jump);
        EXPECT_LE(sprite->color.a, alpha + 1e-6f);
        EXPECT_GE(sprite->color.a, alpha * (1 - crawl->flicker) - 1e-6f);
        if (i == 0) first = sprite->offset;
        else if (sprite->offset.x != first.x || sprite->offset.y != first.y) moved = true;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(before.next(), nr::random().next());
    engine.reset();
    log().setEcho(true);
}

}  // namespace
}  // namespace nr::test
