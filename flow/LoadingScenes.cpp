/*
 * Waits out a delay and then opens another scene, with a fade where one is asked for. The loaders
 * in the table share one run(), which reads the row of its own class name, so delay, fade and
 * target differ by data alone. StartLoad and LoadLevelLite carry their own sequences.
 */
#include "flow/LoadingScenes.h"

#include "game/SaveKeys.h"

#include "engine/Engine.h"

namespace nr {

NR_REGISTER_BASE(LoadingScene, "GameBehaviour")
// The main-menu loaders start the load and darken in the same step (no wait in between).
NR_FAMILY(LoadingScene, LoadingStep,
    //           wait  darken  after  scene        async
    {"Load0",        {1, 0, 0, "Level0", true}},
    {"Load1",        {1, 0, 0, "Level1", true}},
    {"Load2",        {1, 0, 0, "Level2", true}},
    {"Load3",        {1, 0, 0, "Level3", true}},
    {"Load4",        {1, 0, 0, "Level4", true}},
    {"Load5",        {1, 0, 0, "Level5", true}},
    {"Load6",        {1, 0, 0, "Level6", true}},
    {"Load7",        {1, 0, 0, "Level7", true}},
    {"Load8",        {1, 0, 0, "Level8", true}},
    {"Load9",        {1, 0, 0, "Level9", true}},
    {"Load10",       {1, 0, 0, "Level10", true}},
    {"Load11",       {1, 0, 0, "Level11", true}},
    {"LoadMainMenu", {1, 0.5f, 0, "MainMenu", true}},
    {"Up",           {15, 0.5f, 0, "MainMenu", true}},
    {"LiteLoad",     {8, 0.5f, 1, "MainMenu", true}},
    {"UpdateGame",   {1, 0.5f, 1, "Up", false}})
NR_REGISTER(StartLoad, "GameBehaviour")
NR_REGISTER(LoadLevelLite, "GameBehaviour", NR_OP(load))

void LoadingScene::onStart() { start("run", run()); }

Sequence LoadingScene::run() {
    const LoadingStep s = familyRow<LoadingStep>();
    co_await wait(s.wait);
    // Only a row with both values set fades before loading: LiteLoad waits 8 s, darkens, waits 1 s
    // more, then loads.
    if (s.darkenSpeed > 0 && s.waitAfterDark > 0) {
        darkenScreen(s.darkenSpeed);
        co_await wait(s.waitAfterDark);
    }
    if (!s.async) {
        loadScene(s.scene);
        co_return;
    }
    auto load = loadSceneAsync(s.scene);
    // The opposite case of the test above, so a row darkens at most once: LoadMainMenu (0.5, 0)
    // starts its load first and then fades.
    if (s.darkenSpeed > 0 && s.waitAfterDark <= 0) darkenScreen(s.darkenSpeed);
    co_await load;
}

void StartLoad::onStart() { start("run", run()); }

Sequence StartLoad::run() {
    // Read before the wait, so a choice stored during those 4 s does not change the target.
    int chosen = prefs().getInt(save::LanguageChosen);
    co_await wait(4);
    co_await loadSceneAsync(chosen == 1 ? "MainMenu" : "Leng");
}

void LoadLevelLite::onStart() { darkenScreen(0.5f); }

Sequence LoadLevelLite::load() {
    co_await wait(1);
    co_await loadSceneAsync("Lite");
}

}  // namespace nr
