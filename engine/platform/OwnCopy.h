#pragma once
// This game's program started again in place of the window (a replay watched
// again from the results): while the copy runs, the window driver hides the
// window, silences its sound and runs no frames, so the game behind waits
// exactly as it was left; when the copy ends, the window shows again. A world
// service: world.Service<OwnCopy>().

#include <string>
#include <vector>

namespace engine {

class World;

// Starts `program` with `arguments` as they are (no shell reads them), in this process's
// environment; its process id, or 0 (logged as `what`) when it cannot be started.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& what);

class OwnCopy {
public:
    explicit OwnCopy(World&) {}
    // A copy still running when the game ends is asked to end too, and waited for.
    ~OwnCopy();
    OwnCopy(const OwnCopy&) = delete;
    OwnCopy& operator=(const OwnCopy&) = delete;

    // Starts /proc/self/exe with `arguments` as they are (no shell reads them); false (logged)
    // when it cannot be started or a copy runs already.
    bool Start(const std::vector<std::string>& arguments);
    // Whether the copy still runs; reaps it (logging how it ended) once it has ended.
    bool Running();
    // Asks a running copy to end (SIGTERM).
    void Stop();

private:
    int pid_ = 0;
};

}  // namespace engine
