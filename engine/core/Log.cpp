/*
 * Keeps one process-wide log whose write feeds the history, then stderr and the open file.
 */
#include "engine/core/Log.h"

namespace nr {

Log& Log::get() {
    static Log instance;
    return instance;
}

void Log::write(LogLevel level, std::string_view line) {
    // Indexed by the level's value, so the order must match LogLevel.
    static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
    const char* prefix = kPrefix[static_cast<int>(level)];
    // Counted apart from the history, so trimming old lines does not lower it.
    if (level == LogLevel::Error) ++errors_;
    // The history is capped so that a noisy soak run cannot grow without bound.
    if (history_.size() >= 200000) history_.erase(history_.begin(), history_.begin() + 100000);
    history_.push_back({level, std::string(line)});
    if (echo_ && level >= minEcho_) std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", prefix, int(line.size()), line.data());
        std::fflush(file_);
    }
}

bool Log::openFile(const std::string& path) {
    // The earlier file is closed even if the new one then fails to open.
    closeFile();
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void Log::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : history_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace nr
