/*
 * Hands each message first to the live captures and then, if printing is on and the level is high
 * enough, to a console logger. All functions share one lazily built state. LogCapture objects form
 * a linked stack in it, newest at the head, and the same mutex covers both that stack and the
 * entries each capture holds.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;  // its sink locks by itself (_mt)
    std::atomic<LogLevel> printLevel = LogLevel::Info;
    std::atomic<bool> printing = true;
    // Guards the capture chain and every capture's entries.
    std::mutex captureMutex;
    LogCapture* capture = nullptr;
};

// Built on first use, so a log call made during static initialisation finds it ready. call_once
// makes other threads wait until the logger is set up.
LogState& State() {
    static LogState state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Log lines go to stderr so stdout stays free for machine-read output.
        state.logger = spdlog::stderr_color_mt("reefhunt");
        state.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // The logger lets all levels through because Write does the filtering with printLevel.
        state.logger->set_level(spdlog::level::trace);
    });
    return state;
}

}  // namespace

void log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    {
        // The lock ends with this block, so console output does not hold up threads that read
        // their captures.
        std::lock_guard lock(state.captureMutex);
        for (LogCapture* c = state.capture; c != nullptr; c = c->previous_) {
            c->entries_.push_back({level, std::string(message)});
        }
    }
    // Relies on the enum order Info < Warning < Error: with printLevel at Warning, an Info line
    // stops here.
    if (!state.printing || level < state.printLevel) {
        return;
    }
    switch (level) {
        case LogLevel::Info:
            // The message goes in as an argument, so braces in its text are not parsed as a
            // format.
            state.logger->info("{}", message);
            break;
        case LogLevel::Warning:
            state.logger->warn("{}", message);
            break;
        case LogLevel::Error:
            state.logger->error("{}", message);
            break;
    }
}

void log::SetPrintLevel(LogLevel level) {
    State().printLevel = level;
}
void log::SetPrinting(bool on) {
    State().printing = on;
}

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
    previous_ = state.capture;
    state.capture = this;
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
    // Captures are scoped objects, so they unwind in reverse order.
    state.capture = previous_;
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(State().captureMutex);
    return entries_;
}

void LogCapture::Clear() {
    std::lock_guard lock(State().captureMutex);
    entries_.clear();
}

// Counts lines, not occurrences. An empty needle is found in any text, so the default counts all
// lines at the level.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
    std::lock_guard lock(State().captureMutex);
    int n = 0;
    for (const auto& e : entries_) {
        if (e.level == level && e.message.find(needle) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    std::lock_guard lock(State().captureMutex);
    for (const auto& e : entries_) {
        if (e.message.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
