/*
 * Sends each rendering line to the installed sink, or to the engine log while none is set;
 * installing an empty sink brings the engine log back.
 */
#include "engine/render/RenderLog.h"

#include "engine/core/Log.h"

namespace nr::gfx {
namespace {
RenderLogSink& sink() {
    static RenderLogSink s;
    return s;
}
void emit(bool err, const std::string& line) {
    if (sink()) sink()(err, line);
    else nr::log().write(err ? nr::LogLevel::Error : nr::LogLevel::Info, line);
}
}  // namespace
void setRenderLogSink(RenderLogSink s) { sink() = std::move(s); }
void logError(const std::string& line) { emit(true, line); }
void logInfo(const std::string& line) { emit(false, line); }
}  // namespace nr::gfx
