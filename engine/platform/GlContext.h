#pragma once
// An OpenGL 3.3 core context to draw with: an SDL window, or an offscreen one that needs no
// display (EGL on Mesa's surfaceless platform, which falls back to llvmpipe in software).
#include <memory>
#include <string>

namespace nr::platform {

class GlContext {
public:
    virtual ~GlContext() = default;
    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual int drawableWidth() const = 0;   // the window's pixels; offscreen contexts report 0
    virtual int drawableHeight() const = 0;
    virtual const char* kind() const = 0;    // "egl-surfaceless", "egl-pbuffer", "sdl"
};

// Tries EGL's surfaceless platform, then EGL's default display with a small pbuffer.
std::unique_ptr<GlContext> createOffscreenContext(std::string* error);

}  // namespace nr::platform
