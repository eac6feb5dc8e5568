#pragma once
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warn, Error };

struct LogLine {
    double time = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

// One line per entry, "t=12.340 info: Game Over Fun", stamped with scaled time. Control
// characters in the text are written as escapes (\n, \x1b), so no entry spans two lines.
// Safe to write from worker threads; lines are also kept in memory so tests and
// the end-of-run summary can read them.
class Log {
public:
    Log();
    ~Log();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warn(std::string_view text) { write(LogLevel::Warn, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void setClock(std::function<double()> clock);
    // Echo every line to a stream (stdout for a headless run) and/or a file.
    void echoTo(std::FILE* stream);
    bool openFile(const std::string& path);

    std::vector<LogLine> lines() const;
    bool contains(std::string_view fragment) const;
    std::size_t count(LogLevel level) const;
    std::size_t countContaining(std::string_view fragment) const;
    void clear();

    static std::string format(const LogLine& line);

    // The log of the running world; a process-wide fallback before one exists.
    static Log& current();
    static void setCurrent(Log* log);

private:
    mutable std::mutex mutex_;
    std::function<double()> clock_;
    std::vector<LogLine> lines_;
    std::FILE* echo_ = nullptr;
    std::FILE* file_ = nullptr;
};

inline void logInfo(std::string_view text) { Log::current().info(text); }
inline void logWarn(std::string_view text) { Log::current().warn(text); }
inline void logError(std::string_view text) { Log::current().error(text); }

}  // namespace eng
