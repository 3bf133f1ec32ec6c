#pragma once
// The screen fader: a full-screen picture drawn over everything at the run's shared opacity
// (ScreenFade, an engine-owned slot). Any behaviour starts a fade by writing that state:
// "darken at speed s" is darkenScreen(s), "clear at speed s" is clearScreen(s).
#include "game/GameBehaviour.h"

namespace nr {

class FadeInOut : public GameBehaviour {
    NR_TYPE(FadeInOut)
public:
    AssetRef<Texture> fadeOutTexture;
    int drawDepth = -1000;

    void fadeIn();
    void fadeOut();
    void onStart() override;
    void onGUI() override;
};

}  // namespace nr
