#include "flow/FadeInOut.h"

#include "engine/Engine.h"
#include "engine/ui/Gui.h"

namespace nr {

NR_REGISTER(FadeInOut, "GameBehaviour",
    NR_FIELD(fadeOutTexture),
    NR_FIELD(drawDepth),
    NR_OP(fadeIn),
    NR_OP(fadeOut))

void FadeInOut::fadeIn() { screenFade().fadeDir = -1; }
void FadeInOut::fadeOut() { screenFade().fadeDir = 1; }

void FadeInOut::onStart() {
    screenFade().alpha = 1.0f;
    fadeIn();
}

void FadeInOut::onGUI() {
    ScreenFade& f = screenFade();
    float a = f.alpha + f.fadeSpeed * float(f.fadeDir) * deltaTime();
    f.alpha = a < 0 ? 0.0f : (a < 1.0f ? a : 1.0f);
    Gui& g = gui();
    // The tint and depth are the overlay's own: the GUI drawn after it keeps what it found, or
    // every label of the frame would fade with the screen and be gone once the scene has faded in.
    const Color tint = g.color;
    const int depth = g.depth;
    g.color = Color{g.color.r, g.color.g, g.color.b, f.alpha};
    g.depth = drawDepth;
    g.drawTexture(Rect{0, 0, float(g.screenWidth()), float(g.screenHeight())}, fadeOutTexture);
    g.color = tint;
    g.depth = depth;
}

}  // namespace nr
