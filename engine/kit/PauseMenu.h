#pragma once
// Pause, in every level: the back key ("escape", which the platform also makes of the pad's Start
// and B; or the phone's menu key) or the on-screen pause button stops the game's time and shows
// the pause panel. The panel resumes, opens the settings, or asks before it leaves: leaving loses
// what the level has not saved, so "Main menu" shows `confirmPanel` and only its yes (`Exit`)
// leaves. Leaving shows the level's exit carrier when one is set (so the level's own exit
// bookkeeping runs), else loads `exitScene` at once. Time always runs again when the menu goes,
// whatever way it goes, because the time scale outlives the scene.
//
// While the pause button is hidden (films hide it), the back key does not pause either; but the
// app going to the background or losing focus always pauses, and the game stays paused until the
// player resumes it. The back key closes an open question or the settings first, then resumes.
#include <string>

#include "engine/scene/Behaviour.h"

namespace nr {

class PauseMenu : public Behaviour {
    NR_TYPE(PauseMenu)
public:
    ObjectRef panel;          // shown while paused
    ObjectRef pauseButton;    // the on-screen button; while it is hidden the back key does nothing
    ObjectRef exitCarrier;    // shown by Exit when set
    ObjectRef confirmPanel;   // "leave the level?" inside the panel; without one Ask leaves at once
    ObjectRef settingsPanel;  // the settings inside the panel
    std::string exitScene = "MainMenu";

    bool paused() const { return paused_; }

    void Pause();
    void Resume();
    void Toggle();
    void Ask();       // the panel's "Main menu": asks first
    void Cancel();    // the question's no
    void Exit();      // the question's yes: leaves the level
    void Settings();
    void CloseSettings();

    void onStart() override;
    void update() override;
    void onDisable() override;

private:
    bool subPanelOpen() const;
    void closeSubPanels();
    float resumeScale_ = 1;
    long long suspensions_ = 0;
    bool paused_ = false;
};

}  // namespace nr
