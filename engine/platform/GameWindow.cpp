// The windowed game: an SDL window with the OpenGL renderer, events into the engine's input, one
// engine frame and one presented picture per display refresh. With --screenshot it runs frames of
// 1/60 s until the set game time and writes the picture instead of playing on.
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Frontend.h"
#include "engine/core/Log.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Presenter.h"

namespace nr::platform {

namespace {

// The last data root is used; with none configured, the data folder of the source tree.
std::string dataDirOf(const Engine& e) {
    const auto& roots = e.config().dataRoots;
    return roots.empty() ? std::string(NR_SOURCE_DIR) + "/data" : roots.back();
}

// Returns 0 once the picture is written and 1 on failure. The display gets the requested size
// here, and afterFrame() stretches the picture to that display size.
int screenshot(Engine& engine, const FrontendOptions& o) {
    ScreenshotOptions so;
    so.path = o.screenshotPath;
    so.at = std::max(0.0f, o.screenshotAt);
    so.offscreen = o.offscreen;
    so.width = o.width;
    so.height = o.height;
    so.dataDir = dataDirOf(engine);
    std::string err;
    auto session = ScreenshotSession::create(so, &err);
    if (!session) {
        log().error("screenshot: {}", err);
        return 1;
    }
    engine.setDisplay(o.width, o.height);
    if (!engine.openScene(o.startScene)) {
        log().error("screenshot: the scene \"{}\" cannot be opened", o.startScene);
        return 1;
    }
    const float dt = 1.0f / 60.0f;
    // The cap is 216000 frames, an hour at 1/60 s each, so the loop ends even if the game clock
    // never reaches the set time.
    for (long guard = 0; guard < 60L * 60 * 60; ++guard) {
        // With SDL video running, the queue is drained and thrown away: the window stays
        // responsive and input cannot change the picture.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {}
        }
        engine.frame(dt);
        if (session->afterFrame(engine)) break;
        if (engine.quitRequested()) {
            session->afterFrame(engine);
            break;
        }
    }
    if (!session->written()) {
        log().error("screenshot: {}", session->error().empty() ? "the game ended before the set time" : session->error());
        return 1;
    }
    return 0;
}

// Returns 0 after a normal end, 1 when something cannot be opened and 2 for options that do not
// fit together. The window is declared before the renderer, presenter and input, so these are
// destroyed while its GL context still exists.
int play(Engine& engine, const FrontendOptions& o) {
    if (!o.screenshotPath.empty()) return screenshot(engine, o);
    if (o.offscreen) {
        log().error("--offscreen only makes pictures: add --screenshot FILE --at SECONDS");
        return 2;
    }
    WindowDesc wd;
    wd.width = o.width;
    wd.height = o.height;
    wd.fullscreen = o.fullscreen;
    std::string err;
    auto window = SdlWindow::create(wd, &err);
    if (!window) {
        log().error("no window: {}", err);
        return 1;
    }
    auto renderer = gfx::Renderer::create(dataDirOf(engine), &err);
    if (!renderer) {
        log().error("renderer: {}", err);
        return 1;
    }
    log().info("renderer: {}", renderer->describe());
    Presenter presenter(*renderer);
    SdlInput input;
    engine.setDisplay(window->drawableWidth(), window->drawableHeight());
    if (!engine.openScene(o.startScene)) {
        log().error("the scene \"{}\" cannot be opened", o.startScene);
        return 1;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    while (!engine.quitRequested()) {
        Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a breakpoint, a dragged window) must not turn into one huge step.
        float dt = std::clamp(float((now - last) / freq), 0.0005f, 0.1f);
        // Moves on by the real time even when dt was clamped, so a 2 s stall costs one step of 0.1
        // s and the rest is dropped.
        last = now;
        // Events go in before the frame that uses them; a closed window ends the loop without
        // another frame.
        if (!input.pump(engine, dt)) break;
        engine.frame(dt);
        presenter.draw(engine);
        renderer->present(window->drawableWidth(), window->drawableHeight());
        window->swapBuffers();
    }
    return 0;
}

// Exists for its side effect: the initialiser registers play() while the program's statics are set
// up.
const bool gRegistered = [] {
    registerFrontend(&play);
    return true;
}();

}  // namespace

}  // namespace nr::platform
