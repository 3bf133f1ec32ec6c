#pragma once
// Pause, in every level: the back key ("escape", which the platform also makes of the pad's Start
// and B; or the phone's menu key) or the on-screen pause button stops the game's time and shows
// the pause panel; its buttons resume or leave. Leaving shows the level's exit carrier when one is set (so the level's own exit
// bookkeeping runs), else loads `exitScene` at once. Time always runs again when the menu goes,
// whatever way it goes, because the time scale outlives the scene.
//
// While the pause button is hidden (films hide it), the back key does not pause either.
#include <string>

#include "engine/scene/Behaviour.h"

namespace nr {

class PauseMenu : public Behaviour {
    NR_TYPE(PauseMenu)
public:
    ObjectRef panel;        // shown while paused
    ObjectRef pauseButton;  // the on-screen button; while it is hidden the back key does nothing
    ObjectRef exitCarrier;  // shown by Exit when set
    std::string exitScene = "MainMenu";

    bool paused() const { return paused_; }

    void Pause();
    void Resume();
    void Toggle();
    void Exit();

    void update() override;
    void onDisable() override;

private:
    float resumeScale_ = 1;
    bool paused_ = false;
};

}  // namespace nr
