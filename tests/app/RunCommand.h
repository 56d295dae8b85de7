#pragma once
// Runs a shell command the way a person would type it and returns what it
// printed on standard output, for the tests of the executable's own modes.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace reef::test {

struct CommandRun {
    std::string out;
    int status = -1;  // as pclose returns it; 0 when the command exited with 0
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.out += buffer;
    }
    run.status = ::pclose(pipe);
    return run;
}

// Starts `args` (the program first) without a shell, its standard output and error into the
// file `log`, with `environment` ("KEY=value") over the test's own; -1 when it cannot start.
inline pid_t SpawnCommand(std::vector<std::string> args, const std::string& log,
                          const std::vector<std::string>& environment = {}) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(env.begin(), env.end(), [&key](const std::string& mine) {
            return mine.compare(0, key.size() + 1, key + "=") == 0;
        });
        if (!replaced) {
            env.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_addopen(&output, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&output, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &output, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&output);
    return rc == 0 ? pid : -1;
}

// Whether `dir` holds a replay's scratch data folder (made under $TMPDIR as "reefhunt-replay-…").
inline bool HasReplayScratchFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().rfind("reefhunt-replay-", 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace reef::test
