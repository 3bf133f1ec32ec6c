#pragma once
// The screen fader's state: one opacity for the whole run, drawn by FadeInOut over everything.
// Any behaviour darkens or clears the screen by writing it (GameBehaviour::darkenScreen /
// clearScreen). It lives in an engine-owned slot, so a relaunch starts it over.
#include "engine/scene/Registry.h"

namespace nr {

struct ScreenFade {
    NR_SHARED(ScreenFade, "fader")
    float alpha = 1.0f;     // 0 clear .. 1 black
    int fadeDir = -1;       // +1 darkening, -1 clearing
    float fadeSpeed = 0.3f; // opacity per second

    void darken(float speed) { fadeDir = 1; fadeSpeed = speed; }
    void clear(float speed) { fadeDir = -1; fadeSpeed = speed; }
};

}  // namespace nr
