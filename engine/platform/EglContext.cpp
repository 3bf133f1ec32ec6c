/*
 * Makes an OpenGL context that needs no window. createOffscreenContext() hands tryDisplay() a
 * fresh EglContext for the surfaceless platform and, if that fails, another for the default
 * display with a pbuffer. tryDisplay() stores each EGL object in it as soon as it exists, so after
 * a failure the destructor frees whatever was made.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/platform/GlContext.h"

namespace nr::platform {

namespace {

class EglContext final : public GlContext {
public:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    const char* name = "egl";

    ~EglContext() override {
        // The display is stored only once it is initialised, so an object that never got that far
        // has nothing to undo. Otherwise the context is released first, because EGL puts off
        // destroying one that is still current.
        if (display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglTerminate(display);
    }
    bool makeCurrent() override { return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE; }
    void swapBuffers() override {}
    // A width of 0 tells ScreenshotSession that there is nothing to present to.
    int drawableWidth() const override { return 0; }
    int drawableHeight() const override { return 0; }
    const char* kind() const override { return name; }
};

std::string hex(EGLint e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(e));
    return buf;
}

bool tryDisplay(EglContext& c, EGLDisplay d, bool pbuffer, std::string* why) {
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        *why = "eglInitialize failed (" + hex(eglGetError()) + ")";
        return false;
    }
    c.display = d;
    // EGL starts out with OpenGL ES as its API, so desktop OpenGL must be bound before the context
    // is created.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *why = "desktop OpenGL is not offered through EGL";
        return false;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, pbuffer ? EGL_PBUFFER_BIT : 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(d, configAttribs, &config, 1, &count);
    // Without a pbuffer the surface mask is 0, which asks for nothing, and finding no config is
    // tolerated: the context is then made with EGL_NO_CONFIG_KHR.
    if (count == 0 && pbuffer) {
        *why = "no pbuffer configuration";
        return false;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    c.context = eglCreateContext(d, count ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
    if (c.context == EGL_NO_CONTEXT) {
        *why = "no OpenGL 3.3 core context (" + hex(eglGetError()) + ")";
        return false;
    }
    if (pbuffer) {
        const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        c.surface = eglCreatePbufferSurface(d, config, pb);
        if (c.surface == EGL_NO_SURFACE) {
            *why = "no pbuffer (" + hex(eglGetError()) + ")";
            return false;
        }
    }
    // On the surfaceless path the surface is still EGL_NO_SURFACE, so this call also shows whether
    // the driver accepts that.
    if (!c.makeCurrent()) {
        *why = "cannot make the context current (" + hex(eglGetError()) + ")";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<GlContext> createOffscreenContext(std::string* error) {
    std::string tried;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        auto c = std::make_unique<EglContext>();
        c->name = "egl-surfaceless";
        std::string why;
        if (tryDisplay(*c, getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), false, &why)) return c;
        tried += "surfaceless: " + why + "; ";
    }
    {
        auto c = std::make_unique<EglContext>();
        c->name = "egl-pbuffer";
        std::string why;
        if (tryDisplay(*c, eglGetDisplay(EGL_DEFAULT_DISPLAY), true, &why)) return c;
        tried += "default display: " + why;
    }
    // `error` is written only here, when no attempt worked, with the reason for each one made.
    if (error) *error = "no offscreen OpenGL context: " + tried;
    return nullptr;
}

}  // namespace nr::platform
