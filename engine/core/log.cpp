/*
 * Keeps log lines in memory and copies each one to an optional echo stream and an optional file,
 * under one mutex so that lines from several threads don't mix. The counting methods scan the kept
 * lines. Log::current() gives callers the registered log, or else a fallback that prints to
 * stderr.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

namespace {
// Not owned: whoever registers a log keeps it alive, and its destructor clears this pointer.
Log* currentLog = nullptr;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "info";
}

// Text from outside (a feed's link, a file name) must not start a line of its own
// that reads like one of ours, so every control character is written as an escape.
std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be escaped; as
        // unsigned they pass through, which keeps UTF-8 text intact.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Room for four characters and the terminator, as in \x1b.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
    // Checked so that destroying one log doesn't unregister another that has taken its place.
    if (currentLog == this) currentLog = nullptr;
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // The clock runs while the lock is held, so it must not write to this log itself. Without a
    // clock the time is 0.
    LogLine line{clock_ ? clock_() : 0.0, level, escapeControls(text)};
    std::string formatted = format(line);
    if (echo_) {
        std::fprintf(echo_, "%s\n", formatted.c_str());
        std::fflush(echo_);
    }
    if (file_) {
        std::fprintf(file_, "%s\n", formatted.c_str());
        // Flushed line by line, so the last lines are not left in the buffer if the program
        // crashes.
        std::fflush(file_);
    }
    lines_.push_back(std::move(line));
}

void Log::setClock(std::function<double()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void Log::echoTo(std::FILE* stream) {
    std::lock_guard lock(mutex_);
    echo_ = stream;
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    // Mode "w" empties an existing file. On failure file_ is null, and write() carries on without
    // a file.
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

// Returns a copy taken under the lock, so the caller can walk it while other threads write.
std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::contains(std::string_view fragment) const { return countContaining(fragment) > 0; }

std::size_t Log::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& line : lines_) n += line.level == level;
    return n;
}

std::size_t Log::countContaining(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& line : lines_) n += line.text.find(fragment) != std::string::npos;
    return n;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// Time 1.5 at level Warn gives "t=1.500 warn: " followed by the text.
std::string Log::format(const LogLine& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.3f ", line.time);
    return stamp + std::string(levelName(line.level)) + ": " + line.text;
}

Log& Log::current() {
    static Log fallback;
    if (currentLog) return *currentLog;
    // A static initializer runs once, so stderr is set on the first use of the fallback and a
    // later echoTo() on it is not overridden.
    static bool echoed = (fallback.echoTo(stderr), true);
    (void)echoed;
    return fallback;
}

void Log::setCurrent(Log* log) { currentLog = log; }

}  // namespace eng
