#pragma once
// Pictures of the game at a chosen moment: `nightreel --screenshot FILE --at SECONDS`. A session
// owns a GL context (an SDL window, or offscreen EGL / software rendering when there is no
// display or none is wanted), a renderer and a presenter; after every engine frame it shows the
// frame in its window, if any, and once the game time reaches `at` writes the PNG.
#include <memory>
#include <string>

namespace nr {

class Engine;
class Presenter;

struct ScreenshotOptions {
    std::string path;
    float at = 0;            // game time (scaled seconds since launch)
    bool offscreen = false;  // never open a window
    int width = 1280, height = 720;
    std::string dataDir;     // fonts and built-in textures
};

class ScreenshotSession {
public:
    static std::unique_ptr<ScreenshotSession> create(const ScreenshotOptions& options, std::string* error);
    ~ScreenshotSession();
    // Call after Engine::frame(). True once the picture is written (or failed: see error()).
    bool afterFrame(Engine& engine);
    bool written() const { return written_; }
    const std::string& error() const { return error_; }
    const char* contextKind() const;

private:
    ScreenshotSession() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ScreenshotOptions opt_;
    bool written_ = false, done_ = false;
    std::string error_;
};

}  // namespace nr
