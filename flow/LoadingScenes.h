#pragma once
// The short loading scenes between menus and levels: each waits, maybe darkens, then loads the
// next scene. One family: a table of rows, each a class name the scene data uses.
#include "game/GameBehaviour.h"

namespace nr {

struct LoadingStep {
    float wait;          // seconds before anything happens
    float darkenSpeed;   // 0: no fade of its own
    float waitAfterDark; // seconds between the darkening and the load
    const char* scene;   // what it loads
    bool async;
};

// One class for every loading scene; each kind ("Load3", "Up", ...) is a row of its table.
class LoadingScene : public GameBehaviour {
    NR_TYPE(LoadingScene)
public:
    void onStart() override;
    Sequence run();
};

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
