#include "flow/FadeInOut.h"

#include "engine/core/Engine.h"
#include "engine/ui/Gui.h"

namespace nr {

NR_REGISTER(FadeInOut, "Behaviour",
    NR_FIELD(fadeOutTexture),
    NR_FIELD(drawDepth),
    NR_OP(fadeIn),
    NR_OP(fadeOut))

void FadeInOut::fadeIn() { fadeDir = -1; }
void FadeInOut::fadeOut() { fadeDir = 1; }

void FadeInOut::onStart() {
    alpha = 1.0f;
    fadeIn();
}

void FadeInOut::onGUI() {
    float a = alpha + fadeSpeed * float(fadeDir) * deltaTime();
    alpha = a < 0 ? 0.0f : (a < 1.0f ? a : 1.0f);
    Gui& g = gui();
    g.color = Color{g.color.r, g.color.g, g.color.b, alpha};
    g.depth = drawDepth;
    g.drawTexture(Rect{0, 0, float(g.screenWidth()), float(g.screenHeight())}, fadeOutTexture);
}

}  // namespace nr
