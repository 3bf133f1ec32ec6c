#pragma once
// Where the renderer's lines go: the engine log, unless a tool installs its own sink.
#include <functional>
#include <string>

namespace nr::gfx {
using RenderLogSink = std::function<void(bool isError, const std::string& line)>;
void setRenderLogSink(RenderLogSink sink);
void logError(const std::string& line);
void logInfo(const std::string& line);
}  // namespace nr::gfx
