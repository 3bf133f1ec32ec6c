#include "flow/LoadingScenes.h"

#include "engine/core/Engine.h"
#include "flow/FadeInOut.h"

namespace nr {

//                          wait  darken  after  scene        async
static constexpr LoadingStep kLoad0{1, 0, 0, "Level0", true};
static constexpr LoadingStep kLoad1{1, 0, 0, "Level1", true};
static constexpr LoadingStep kLoad2{1, 0, 0, "Level2", true};
static constexpr LoadingStep kLoad3{1, 0, 0, "Level3", true};
static constexpr LoadingStep kLoad4{1, 0, 0, "Level4", true};
static constexpr LoadingStep kLoad5{1, 0, 0, "Level5", true};
static constexpr LoadingStep kLoad6{1, 0, 0, "Level6", true};
static constexpr LoadingStep kLoad7{1, 0, 0, "Level7", true};
static constexpr LoadingStep kLoad8{1, 0, 0, "Level8", true};
static constexpr LoadingStep kLoad9{1, 0, 0, "Level9", true};
static constexpr LoadingStep kLoad10{1, 0, 0, "Level10", true};
static constexpr LoadingStep kLoad11{1, 0, 0, "Level11", true};
// The main-menu loaders start the load and darken in the same step (no wait in between).
static constexpr LoadingStep kLoadMainMenu{1, 0.5f, 0, "MainMenu", true};
static constexpr LoadingStep kUp{15, 0.5f, 0, "MainMenu", true};
static constexpr LoadingStep kLiteLoad{8, 0.5f, 1, "MainMenu", true};
static constexpr LoadingStep kUpdateGame{1, 0.5f, 1, "Up", false};

#define NR_LOADING_STEP(Name, Table) \
    const LoadingStep& Name::step() const { return Table; }
NR_LOADING_STEP(Load0, kLoad0) NR_LOADING_STEP(Load1, kLoad1) NR_LOADING_STEP(Load2, kLoad2)
NR_LOADING_STEP(Load3, kLoad3) NR_LOADING_STEP(Load4, kLoad4) NR_LOADING_STEP(Load5, kLoad5)
NR_LOADING_STEP(Load6, kLoad6) NR_LOADING_STEP(Load7, kLoad7) NR_LOADING_STEP(Load8, kLoad8)
NR_LOADING_STEP(Load9, kLoad9) NR_LOADING_STEP(Load10, kLoad10) NR_LOADING_STEP(Load11, kLoad11)
NR_LOADING_STEP(LoadMainMenu, kLoadMainMenu) NR_LOADING_STEP(Up, kUp) NR_LOADING_STEP(LiteLoad, kLiteLoad)
NR_LOADING_STEP(UpdateGame, kUpdateGame)
#undef NR_LOADING_STEP

NR_REGISTER(LoadingScene, "GameBehaviour")
NR_REGISTER(Load0, "LoadingScene") NR_REGISTER(Load1, "LoadingScene") NR_REGISTER(Load2, "LoadingScene")
NR_REGISTER(Load3, "LoadingScene") NR_REGISTER(Load4, "LoadingScene") NR_REGISTER(Load5, "LoadingScene")
NR_REGISTER(Load6, "LoadingScene") NR_REGISTER(Load7, "LoadingScene") NR_REGISTER(Load8, "LoadingScene")
NR_REGISTER(Load9, "LoadingScene") NR_REGISTER(Load10, "LoadingScene") NR_REGISTER(Load11, "LoadingScene")
NR_REGISTER(LoadMainMenu, "LoadingScene") NR_REGISTER(Up, "LoadingScene") NR_REGISTER(LiteLoad, "LoadingScene")
NR_REGISTER(UpdateGame, "LoadingScene")
NR_REGISTER(StartLoad, "GameBehaviour")
NR_REGISTER(LoadLevelLite, "GameBehaviour", NR_OP(load))

void LoadingScene::onStart() { start("run", run()); }

Sequence LoadingScene::run() {
    const LoadingStep s = step();
    co_await wait(s.wait);
    if (s.darkenSpeed > 0 && s.waitAfterDark > 0) {
        darkenScreen(s.darkenSpeed);
        co_await wait(s.waitAfterDark);
    }
    if (!s.async) {
        loadScene(s.scene);
        co_return;
    }
    auto load = loadSceneAsync(s.scene);
    if (s.darkenSpeed > 0 && s.waitAfterDark <= 0) darkenScreen(s.darkenSpeed);
    co_await load;
}

void StartLoad::onStart() { start("run", run()); }

Sequence StartLoad::run() {
    int chosen = prefs().getInt("LengSett");
    co_await wait(4);
    co_await loadSceneAsync(chosen == 1 ? "MainMenu" : "Leng");
}

void LoadLevelLite::onStart() { darkenScreen(0.5f); }

Sequence LoadLevelLite::load() {
    co_await wait(1);
    co_await loadSceneAsync("Lite");
}

}  // namespace nr
