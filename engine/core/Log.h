#pragma once
// The engine log: every line goes to stderr (unless muted), to the log file when one is open, and
// to an in-memory history that tests and scenario scripts read back.
#include <cstdio>
#include "engine/core/Format.h"
#include <string>
#include <string_view>
#include <vector>

namespace nr {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static Log& get();

    void write(LogLevel level, std::string_view line);
    template <class... A>
    void info(std::string_view f, const A&... a) { write(LogLevel::Info, nr::format(f, a...)); }
    template <class... A>
    void warn(std::string_view f, const A&... a) { write(LogLevel::Warning, nr::format(f, a...)); }
    template <class... A>
    void error(std::string_view f, const A&... a) { write(LogLevel::Error, nr::format(f, a...)); }

    bool openFile(const std::string& path);
    void closeFile();
    void setEcho(bool toStderr) { echo_ = toStderr; }
    void setMinEchoLevel(LogLevel l) { minEcho_ = l; }

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& history() const { return history_; }
    bool contains(std::string_view text) const;
    int errorCount() const { return errors_; }
    void clearHistory() { history_.clear(); errors_ = 0; }

private:
    std::vector<Line> history_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
    LogLevel minEcho_ = LogLevel::Info;
    int errors_ = 0;
};

inline Log& log() { return Log::get(); }

}  // namespace nr
