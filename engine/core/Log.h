#pragma once
// The game's log: three levels (log, warning, error) on spdlog, plus a capture
// hook so tests can assert on what was reported. Lines may be written from any
// thread (the background download workers log too).

#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {

void Write(LogLevel level, std::string_view message);

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Lines below this level are not printed (they still reach captures).
void SetPrintLevel(LogLevel level);
// Turns printing off entirely (headless benchmarks, noisy tests).
void SetPrinting(bool on);

}  // namespace log

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Records every log line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy: worker threads may still be adding lines.
    std::vector<LogEntry> entries() const;
    // Number of lines at `level` whose text contains `needle`.
    int Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear();

private:
    friend void log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
    LogCapture* previous_ = nullptr;
};

}  // namespace engine
