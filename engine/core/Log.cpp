#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    LogLevel printLevel = LogLevel::Info;
    bool printing = true;
    LogCapture* capture = nullptr;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        // Log lines go to stderr so stdout stays free for machine-read output.
        s.logger = spdlog::stderr_color_mt("reefhunt");
        s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        s.logger->set_level(spdlog::level::trace);
        return s;
    }();
    return state;
}

}  // namespace

void log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    for (LogCapture* c = state.capture; c != nullptr; c = c->previous_) {
        c->entries_.push_back({level, std::string(message)});
    }
    if (!state.printing || level < state.printLevel) {
        return;
    }
    switch (level) {
        case LogLevel::Info:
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

LogCapture::LogCapture() : previous_(State().capture) {
    State().capture = this;
}

LogCapture::~LogCapture() {
    // Captures are scoped objects, so they unwind in reverse order.
    State().capture = previous_;
}

int LogCapture::Count(LogLevel level, std::string_view needle) const {
    int n = 0;
    for (const auto& e : entries_) {
        if (e.level == level && e.message.find(needle) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    for (const auto& e : entries_) {
        if (e.message.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
