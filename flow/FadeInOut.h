#pragma once
// The screen fader: a full-screen picture drawn over everything at the shared opacity `alpha`.
// Its state is shared by the whole run, so any behaviour starts a fade by writing it: "darken at
// speed s" is FadeInOut::darken(s), "clear at speed s" is FadeInOut::clear(s).
#include "engine/scene/Behaviour.h"

namespace nr {

class FadeInOut : public Behaviour {
    NR_TYPE(FadeInOut)
public:
    AssetRef<Texture> fadeOutTexture;
    int drawDepth = -1000;

    // Shared by all instances for the whole run; set once, never reset by a scene change.
    static inline float fadeSpeed = 0.3f;
    static inline float alpha = 1.0f;
    static inline int fadeDir = -1;

    static void darken(float speed) { fadeDir = 1; fadeSpeed = speed; }
    static void clear(float speed) { fadeDir = -1; fadeSpeed = speed; }
    // Back to the values of a fresh launch (the scenario runner's relaunch, tests).
    static void resetShared() { fadeSpeed = 0.3f; alpha = 1.0f; fadeDir = -1; }

    void fadeIn();
    void fadeOut();
    void onStart() override;
    void onGUI() override;
};

}  // namespace nr
