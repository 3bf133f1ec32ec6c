#pragma once
// The windowed frontend (window, renderer, speakers) registers itself here, so the command line
// can run the game in a window without the engine core knowing SDL or OpenGL.
#include <string>

namespace nr {

class Engine;

struct FrontendOptions {
    std::string startScene = "Start";
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshotPath;  // with screenshotAt: render one picture at that game time and quit
    float screenshotAt = -1;
    std::string scriptPath;      // a scenario script driving the window (screenshots of any moment)
    bool offscreen = false;      // render without a window (EGL / software)
};

// Runs the main loop on an engine whose data and store are set up; returns the exit status.
using FrontendMain = int (*)(Engine& engine, const FrontendOptions& options);

void registerFrontend(FrontendMain fn);
FrontendMain frontend();  // null when no frontend is linked

}  // namespace nr
