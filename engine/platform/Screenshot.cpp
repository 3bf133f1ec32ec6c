/*
 * Draws the engine's frames through a GL context of its own and saves one of them as a PNG.
 * create() gathers the context, renderer and presenter in that order, each needing the one before.
 * afterFrame() then runs after each engine frame until the game time is due; it tries to save once
 * and does nothing on later calls, whether or not the file was written.
 */
#include "engine/platform/Screenshot.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Presenter.h"

namespace nr {

// Members are destroyed in reverse order, so the context goes last.
struct ScreenshotSession::Impl {
    std::unique_ptr<platform::GlContext> context;
    std::unique_ptr<gfx::Renderer> renderer;
    std::unique_ptr<Presenter> presenter;
};

std::unique_ptr<ScreenshotSession> ScreenshotSession::create(const ScreenshotOptions& o, std::string* error) {
    std::unique_ptr<ScreenshotSession> s(new ScreenshotSession());
    s->opt_ = o;
    s->impl_ = std::make_unique<Impl>();
    std::string why;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Unset or empty display variables mean there is no desktop to open a window on. A window that
    // fails to open is only a warning, because the offscreen context is tried next.
    if (!o.offscreen && ((display && *display) || (wayland && *wayland))) {
        platform::WindowDesc d;
        d.width = o.width;
        d.height = o.height;
        d.vsync = false;
        s->impl_->context = platform::SdlWindow::create(d, &why);
        if (!s->impl_->context) log().warn("screenshot: no window ({}); drawing offscreen", why);
    }
    if (!s->impl_->context) s->impl_->context = platform::createOffscreenContext(&why);
    if (!s->impl_->context) {
        if (error) *error = why;
        return nullptr;
    }
    s->impl_->renderer = gfx::Renderer::create(o.dataDir, &why);
    if (!s->impl_->renderer) {
        if (error) *error = "renderer: " + why;
        return nullptr;
    }
    log().info("screenshot: {} ({})", s->impl_->renderer->describe(), s->impl_->context->kind());
    s->impl_->presenter = std::make_unique<Presenter>(*s->impl_->renderer);
    return s;
}

ScreenshotSession::~ScreenshotSession() {
    if (impl_) {
        // GL objects go while their context is still current.
        impl_->presenter.reset();
        // create() can fail before there is a context, hence the test.
        if (impl_->context) impl_->context->makeCurrent();
        impl_->renderer.reset();
    }
}

const char* ScreenshotSession::contextKind() const { return impl_->context ? impl_->context->kind() : "none"; }

bool ScreenshotSession::afterFrame(Engine& e) {
    if (done_) return true;
    Impl& I = *impl_;
    I.context->makeCurrent();
    // The small margin lets a clock that rounding left just short of `at` count as having reached
    // it.
    bool due = e.time().time + 1e-6 >= opt_.at;
    // Offscreen the drawable width is 0, so frames before the due one are not drawn at all.
    if (due || I.context->drawableWidth() > 0) I.presenter->draw(e);
    if (due) {
        // The picture as the player sees it: a frame drawn below the display's resolution is
        // shown stretched to it.
        gfx::Image img = gfx::resized(I.renderer->readPixels(), std::max(1, e.render().displayWidth),
                                      std::max(1, e.render().displayHeight));
        written_ = gfx::savePng(opt_.path, img, &error_);
        done_ = true;
        if (written_) log().info("screenshot: {} at {} s, {}x{}", opt_.path, e.time().time, img.width, img.height);
    }
    if (I.context->drawableWidth() > 0) {
        I.renderer->present(I.context->drawableWidth(), I.context->drawableHeight());
        I.context->swapBuffers();
    }
    return done_;
}

}  // namespace nr
