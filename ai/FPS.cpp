/*
 * Averages the frame rate over an interval and writes it, coloured by speed, to the label on the
 * same object. update() sums timeScale / dt per frame, divides by the frame count once timeleft
 * runs out, then starts a new interval. Without a label onStart() switches the behaviour off.
 */
#include "ai/FPS.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Gui.h"

namespace nr {

NR_REGISTER(FPS, "GameBehaviour", NR_FIELD(accum), NR_FIELD(frames), NR_FIELD(timeleft), NR_FIELD(updateInterval),
    NR_FIELD(fpsText))

void FPS::onStart() {
    fpsText = object().get<UILabel>();
    if (!fpsText) {
        setEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void FPS::update() {
    float dt = deltaTime();
    timeleft -= dt;
    // At time scale 1 a dt of 0.02 adds 50; the test avoids a division by zero.
    if (dt > 0) accum += frameTime().timeScale / dt;
    ++frames;
    if (timeleft > 0) return;
    float fps = frames > 0 ? accum / float(frames) : 0;
    if (UILabel* l = fpsText.get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f FPS", fps);
        l->text = buf;
        l->color = fps < 10 ? Color{1, 0, 0, 1} : fps < 30 ? Color{1, 0.92156863f, 0.015686275f, 1} : Color{0, 1, 0, 1};
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

void FPS::onGUI() {
    int w = gui().screenWidth(), h = gui().screenHeight();
    gui().box({float(w / 2 - 200), float(h - 50), 400, 30}, "Press F to command your allies to follow you, G to stop!");
}

}  // namespace nr
