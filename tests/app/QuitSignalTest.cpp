// SIGTERM and SIGINT end a run of the executable as closing its window does, in every mode:
// the run stops at the next frame, the save is written on the way out, a replay's own data
// folder goes, and the exit code says which signal ended it (128 + n).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "src/replay/StageReplay.h"
#include "src/save/SaveCodec.h"
#include "tests/app/RunCommand.h"
#include "tests/support/ShippedScenes.h"
#include "tests/support/TempDir.h"

namespace reef {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Waits up to `seconds` for `ready`; false when it never came.
bool WaitFor(double seconds, const std::function<bool()>& ready) {
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        if (ready()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

// The exit code, or -1 when the process did not end in `seconds` (it is killed then) or was
// ended by a signal rather than exiting.
int ExitWithin(pid_t pid, double seconds) {
    int status = 0;
    const bool ended = WaitFor(seconds, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuitSignal, EndsEveryModeCleanlyWithTheSaveWritten) {
    ASSERT_TRUE(test::ShippedScenesPresent({"Menu", "场景1"}));
    const fs::path root = test::TestTempDir("quitsignal");
    // A replay to play: one stage the bot won or lost from the menu.
    const fs::path recorded = root / "recorded";
    const test::CommandRun played =
        test::RunCommand(std::string(REEF_EXECUTABLE) + " --headless --autoplay 1 --data-dir '" +
                         recorded.string() + "' 2>/dev/null");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<fs::path> replays = KeptReplays(ReplayFolder(recorded));
    ASSERT_EQ(replays.size(), 1u);

    struct Case {
        const char* what;
        std::vector<std::string> options;
        int signal;
        // Seen in the output once the run is well under way.
        const char* underWay;
        bool window = false;
    };
    const Case cases[] = {
        {"the bot, headless", {"--headless", "--autoplay", "40"}, SIGTERM, "stage=1 "},
        {"the game paced headless",
         {"--headless", "--realtime", "--frames", "100000"},
         SIGINT,
         "scene \"Menu\" loaded"},
        {"a replay in a window",
         {"--replay", replays.front().string()},
         SIGTERM,
         "plays back from seed",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = root / std::to_string(&c - cases);
        const fs::path data = dir / "data";
        const fs::path tmp = dir / "tmp";
        fs::create_directories(tmp);
        std::vector<std::string> args = {REEF_EXECUTABLE};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // With the sound on (SDL's dummy driver): SDL's own handlers once swallowed the signal.
        args.insert(args.end(), {"--data-dir", data.string()});
        const fs::path log = dir / "out.txt";
        // The replay's scratch folder is made under TMPDIR: this case's own.
        std::vector<std::string> environment = {"TMPDIR=" + tmp.string()};
        if (c.window) {
            // Under the sanitizers a windowed replay reports 240 bytes left by a module of the
            // offscreen GL stack at exit, signal or not; the exit code is what is judged here.
            environment.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        }
        const pid_t pid = test::SpawnCommand(args, log.string(), environment);
        ASSERT_GT(pid, 0);
        const bool underWay = WaitFor(120, [&] { return Slurp(log).find(c.underWay) != std::string::npos; });
        EXPECT_TRUE(underWay) << Slurp(log);
        if (c.window) {
            EXPECT_TRUE(test::HasReplayScratchFolder(tmp)) << "the replay plays in a folder of its own";
        }
        // Gone before the signal: whatever is there after it was written on the way out (file
        // times are too coarse to tell a write just before the signal from one just after).
        std::error_code ec;
        fs::remove(data / "Data" / "Save", ec);
        ::kill(pid, c.signal);
        EXPECT_EQ(ExitWithin(pid, 60), 128 + c.signal) << Slurp(log);
        if (c.window) {
            EXPECT_FALSE(test::HasReplayScratchFolder(tmp)) << "the replay's folder goes with it";
            continue;
        }
        // The save is written on the way out, and whole.
        ASSERT_TRUE(fs::exists(data / "Data" / "Save")) << "written after the signal";
        const SaveReadResult save = SaveCodec::FromText(Slurp(data / "Data" / "Save"), "the save");
        EXPECT_NE(save.record, nullptr) << save.error;
    }
    test::RemoveTestTempDir(root);
}

}  // namespace
}  // namespace reef
