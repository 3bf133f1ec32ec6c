/*
 * Pairs an on-screen window with the GL context it owns; the constructor is private, so create()
 * is the way to get one.
 */
#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context.
#include <memory>
#include <string>

#include "engine/platform/GlContext.h"

namespace nr::platform {

struct WindowDesc {
    std::string title = "Nightreel";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow final : public GlContext {
public:
    static std::unique_ptr<SdlWindow> create(const WindowDesc& desc, std::string* error);
    ~SdlWindow() override;
    bool makeCurrent() override;
    void swapBuffers() override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    const char* kind() const override { return "sdl"; }
    void* nativeWindow() const { return window_; }  // SDL_Window*, for the event pump

private:
    SdlWindow() = default;
    // Really an SDL_Window* and an SDL_GLContext, kept as void* so that this header needs no SDL
    // include. The destructor releases both.
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace nr::platform
