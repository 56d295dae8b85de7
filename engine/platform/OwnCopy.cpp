/*
 * Starts programs directly, without a shell, and keeps hold of at most one running copy of this
 * program. The state is pid_ alone: above zero it names a child not yet reaped, and Start, Stop
 * and the destructor all go by it. Stop only sends a signal; it is Running that notices the end
 * and clears pid_.
 */
#include "engine/platform/OwnCopy.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& what) {
    std::string name = program;
    std::vector<std::string> owned = arguments;
    std::vector<char*> argv = {name.data()};
    // The pointers are taken once the copied strings are all in place, as growing the vector later
    // could move them.
    for (std::string& a : owned) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number, so rc rather than errno goes into the message.
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        log::Error("{}: {} could not be started ({})", what, program, std::strerror(rc));
        return 0;
    }
    return pid;
}

OwnCopy::~OwnCopy() {
    if (pid_ > 0) {
        Stop();
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool OwnCopy::Start(const std::vector<std::string>& arguments) {
    if (Running()) {
        log::Error("the game's own copy runs already (process {}); no second one", pid_);
        return false;
    }
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        log::Error("the game cannot find its own program ({}); nothing started", ec.message());
        return false;
    }
    const int pid = StartProgram(self.string(), arguments, "the game's own copy");
    if (pid == 0) {
        return false;
    }
    pid_ = pid;
    log::Info("the game's own copy runs as process {}", pid_);
    return true;
}

bool OwnCopy::Running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    const pid_t got = waitpid(pid_, &status, WNOHANG);
    // Zero means the child has not ended; an interrupted wait tells nothing, so it counts as still
    // running until the next call.
    if (got == 0 || (got < 0 && errno == EINTR)) {
        return true;
    }
    if (got < 0) {
        log::Warning("the game's own copy (process {}) cannot be waited for ({}); taken as ended", pid_,
                     std::strerror(errno));
    } else if (WIFEXITED(status)) {
        log::Info("the game's own copy (process {}) ended with code {}", pid_, WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        log::Warning("the game's own copy (process {}) ended by signal {}", pid_, WTERMSIG(status));
    }
    // Once reaped, the number may go to another process, so Stop must no longer signal it.
    pid_ = 0;
    return false;
}

void OwnCopy::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
    }
}

}  // namespace engine
