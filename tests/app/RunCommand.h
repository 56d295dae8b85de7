#pragma once
// Runs a shell command the way a person would type it and returns what it
// printed on standard output, for the tests of the executable's own modes.

#include <cstdio>
#include <string>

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

}  // namespace reef::test
