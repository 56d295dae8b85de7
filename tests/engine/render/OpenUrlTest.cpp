// Opening an address: the opener gets the address as one argument, never
// through a shell, and a missing opener or an odd scheme is reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/WindowDriver.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Puts a fake xdg-open in a temporary directory at the front of PATH, so OpenUrl starts a script
// that writes down its arguments instead of a browser. PATH belongs to the whole process, so it is
// saved before each test and restored after it.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
        // The process id keeps test processes running side by side out of each other's directory.
        dir_ = fs::temp_directory_path() / ("reef_open_url_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // An opener that records its arguments, one per line.
    void InstallRecordingOpener() {
        fs::path opener = dir_ / "xdg-open";
        // The script writes to a .tmp file and renames it when done, so whoever waits for "args"
        // never reads half a list.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                              << (dir_ / "args").string() << ".tmp\"\nmv \"" << (dir_ / "args").string()
                              << ".tmp\" \"" << (dir_ / "args").string() << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        // The system directories stay on PATH because the script needs mv.
        setenv("PATH", (dir_.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    // Polls for up to 200 x 10 ms, about two seconds, since the opener is a separate process. If
    // nothing arrives the result is an empty string.
    std::string WaitForArgs() {
        for (int i = 0; i < 200 && !fs::exists(dir_ / "args"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(dir_ / "args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string savedPath_;
    fs::path dir_;
};

TEST_F(OpenUrlTest, TheAddressReachesTheOpenerAsOneUntouchedArgument) {
    InstallRecordingOpener();
    // Shell syntax in an address must stay text.
    const std::string url = "https://example.com/a?b=1&c=$(touch " + (dir_ / "pwned").string() + ");x y";
    EXPECT_TRUE(OpenUrl(url));
    // One line means one argument: a split at the space before "y" would give two.
    EXPECT_EQ(WaitForArgs(), url + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(OpenUrlTest, OddSchemesAndAMissingOpenerAreReported) {
    InstallRecordingOpener();
    LogCapture capture;
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(OpenUrl(bad)) << bad;
    }
    EXPECT_EQ(capture.Count(LogLevel::Error, "only http, https and market"), 4);
    // With this directory alone on PATH, an xdg-open installed on the machine can't be found once
    // the fake is removed.
    setenv("PATH", dir_.string().c_str(), 1);
    fs::remove(dir_ / "xdg-open");
    EXPECT_FALSE(OpenUrl("https://example.com"));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no xdg-open"), 1);
}

TEST(KeyNames, SdlKeysMapToInputNames) {
    struct Case {
        int key;
        const char* name;
    } cases[] = {{27, "escape"}, {32, "space"}, {'a', "a"}, {'7', "7"}, {13, "return"}};
    for (const Case& c : cases) {
        EXPECT_EQ(KeyName(c.key), c.name) << c.key;
    }
}

}  // namespace
}  // namespace engine
