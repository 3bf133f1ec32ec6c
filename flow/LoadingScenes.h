#pragma once
// The short loading scenes between menus and levels: each waits, maybe darkens, then loads the
// next scene. One table drives them all; each keeps its own class name for the scene data.
#include "game/GameBehaviour.h"

namespace nr {

struct LoadingStep {
    float wait;          // seconds before anything happens
    float darkenSpeed;   // 0: no fade of its own
    float waitAfterDark; // seconds between the darkening and the load
    const char* scene;   // what it loads
    bool async;
};

class LoadingScene : public GameBehaviour {
    NR_TYPE(LoadingScene)
public:
    void onStart() override;
    Sequence run();
protected:
    virtual const LoadingStep& step() const = 0;
};

#define NR_LOADING_SCENE(Name)                                        \
    class Name : public LoadingScene {                                \
        NR_TYPE(Name)                                                 \
    protected:                                                        \
        const LoadingStep& step() const override;                     \
    };

NR_LOADING_SCENE(Load0) NR_LOADING_SCENE(Load1) NR_LOADING_SCENE(Load2) NR_LOADING_SCENE(Load3)
NR_LOADING_SCENE(Load4) NR_LOADING_SCENE(Load5) NR_LOADING_SCENE(Load6) NR_LOADING_SCENE(Load7)
NR_LOADING_SCENE(Load8) NR_LOADING_SCENE(Load9) NR_LOADING_SCENE(Load10) NR_LOADING_SCENE(Load11)
NR_LOADING_SCENE(LoadMainMenu) NR_LOADING_SCENE(Up) NR_LOADING_SCENE(LiteLoad) NR_LOADING_SCENE(UpdateGame)
#undef NR_LOADING_SCENE

// The launch scene: after 4 s, the main menu once a language was chosen, else the language screen.
class StartLoad : public GameBehaviour {
    NR_TYPE(StartLoad)
public:
    void onStart() override;
    Sequence run();
};

// Darkens as its scene starts; its operation `load` (started from scene data) opens "Lite".
class LoadLevelLite : public GameBehaviour {
    NR_TYPE(LoadLevelLite)
public:
    void onStart() override;
    Sequence load();
};

}  // namespace nr
