/*
 * Opens an SDL window together with its GL context. create() sets the GL attributes, makes the
 * window, then the context, and wraps them in an SdlWindow only when both exist. The other methods
 * hand the pair back to SDL.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL2/SDL.h>

namespace nr::platform {

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowDesc& desc, std::string* error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own targets
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
    if (!w) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        if (error) *error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        // No SdlWindow owns the window yet, so it is destroyed by hand.
        SDL_DestroyWindow(w);
        return nullptr;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made this one.
    SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->window_ = w;
    win->context_ = ctx;
    return win;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

bool SdlWindow::makeCurrent() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void SdlWindow::swapBuffers() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    // Asked anew on each call, so it follows resizing. The result is in pixels and on a
    // high-density screen can exceed the size given to create().
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

}  // namespace nr::platform
