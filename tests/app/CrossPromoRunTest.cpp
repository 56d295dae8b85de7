// The executable against a real cross-promotion server on 127.0.0.1: a
// headless run paced to the wall clock fetches and unpacks every game and
// ends with its workers joined; a run killed in the middle of a download
// leaves a part that the next start continues with a ranged request; with
// everything in, a won stage brings the promotion widget up back home.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/RunCommand.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tools/log_server/CrossPromoService.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CrossPromoRunTest : public ::testing::Test {
protected:
    CrossPromoRunTest() {
        data = reef::test::TestTempDir("cross_run");
        std::string error;
        EXPECT_TRUE(service.LoadMedia(REEF_CROSS_MEDIA_DIR, error)) << error;
        service.Install(http.server);
        http.Start();
    }
    ~CrossPromoRunTest() override { reef::test::RemoveTestTempDir(data); }

    // Starts the game headless, paced to the wall clock, for `frames` frames.
    pid_t Start(int frames) {
        return Spawn({"--headless", "--realtime", "--frames", std::to_string(frames)}, "/dev/null");
    }

    // Starts the game against the server over the test's data folder, its output into `log`;
    // `environment` goes over the test's own.
    pid_t Spawn(std::vector<std::string> options, const std::string& log,
                const std::vector<std::string>& environment = {}) {
        std::vector<std::string> args = {REEF_EXECUTABLE};
        args.insert(args.end(), options.begin(), options.end());
        for (const std::string& a :
             {std::string("--data-dir"), data.string(), std::string("--set"), "crossPromoUrl=" + http.Url(""),
              std::string("--set"), std::string("audio.backend=null")}) {
            args.push_back(a);
        }
        const pid_t pid = reef::test::SpawnCommand(std::move(args), log, environment);
        EXPECT_GT(pid, 0);
        return pid;
    }

    static int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    nlohmann::json Saved() const {
        return nlohmann::json::parse(ReadBytes(data / "CrossData" / "CrossSave"), nullptr, false);
    }

    fs::path data;
    devserver::CrossPromoService service;
    nettest::LoopbackServer http;
};

TEST_F(CrossPromoRunTest, ARealtimeHeadlessRunFetchesAndUnpacksEveryGame) {
    ASSERT_EQ(Wait(Start(350)), 0);
    const nlohmann::json saved = Saved();
    ASSERT_TRUE(saved.is_object());
    for (const char* counter : {"DownLoadVideo", "DownLoadGif", "ZipVideoUnpackNum", "ZipGifUnpackNum"}) {
        EXPECT_EQ(saved[counter], 3) << counter;
    }
    EXPECT_TRUE(fs::is_directory(data / "Video" / "Kelp Garden"));
    EXPECT_TRUE(fs::is_directory(data / "Gif" / "Deep- Abyss Hunter"));
}

TEST_F(CrossPromoRunTest, AGameKilledMidDownloadResumesOnItsNextStart) {
    service.SetArchiveSeconds(6);
    const fs::path part = data / "Video" / "Coral Quest.zip";
    const pid_t pid = Start(5000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto size = [&part] {
        std::error_code ec;
        const auto bytes = fs::file_size(part, ec);
        return ec ? uintmax_t{0} : bytes;
    };
    while (std::chrono::steady_clock::now() < deadline && size() < 100000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    Wait(pid);
    const auto kept = size();
    const std::string whole = ReadBytes(fs::path(REEF_CROSS_MEDIA_DIR) / "coral-quest_video.zip");
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, whole.size());

    service.SetArchiveSeconds(0);
    ASSERT_EQ(Wait(Start(350)), 0);
    const auto ranges = service.archiveRanges("coral-quest_video.zip");
    ASSERT_EQ(ranges.size(), 2u);
    // The killed run may have written a little more after the size was read here.
    EXPECT_TRUE(ranges[1].starts_with("bytes=")) << ranges[1];
    EXPECT_GE(std::stoull(ranges[1].substr(6)), kept);
    EXPECT_EQ(ReadBytes(part), whole);
    EXPECT_EQ(Saved()["ZipGifUnpackNum"], 3);
}

TEST_F(CrossPromoRunTest, AWonStageBringsTheWidgetUpBackHomeAndItCloses) {
    ASSERT_EQ(Wait(Start(350)), 0);
    ASSERT_EQ(Saved()["ZipGifUnpackNum"], 3);
    // The player's path, with its checks, played offscreen in the real game.
    const fs::path log = data / "journey.log";
    const int code = Wait(Spawn({"--journey", REEF_CROSS_JOURNEY, "--pictures", (data / "pictures").string()},
                                log.string(),
                                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                 // Mesa's drivers are unloaded before the sanitizer's exit-time leak check.
                                 "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"}));
    std::string failed;
    std::istringstream lines(ReadBytes(log));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("journey=") || line.find("[error]") != std::string::npos) {
            failed += line + "\n";
        }
    }
    EXPECT_EQ(code, 0) << failed;
    EXPECT_TRUE(fs::exists(data / "pictures" / "01-widget.png"));
}

}  // namespace
