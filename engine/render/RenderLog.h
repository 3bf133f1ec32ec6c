#pragma once
// Where the renderer's lines go. Until the engine connects its log (setRenderLogSink), they go to
// stderr, so the renderer also works on its own in tools and tests.
#include <functional>
#include <string>

namespace nr::gfx {
using RenderLogSink = std::function<void(bool isError, const std::string& line)>;
void setRenderLogSink(RenderLogSink sink);
void logError(const std::string& line);
void logInfo(const std::string& line);
}  // namespace nr::gfx
