/*
 * Exercises settings built up in layers: values set in code, then files, then name=value
 * overrides, with later ones replacing earlier ones. Refused input must leave the earlier values
 * in place and log an error, which LogCapture counts. The last test goes the other way and stores
 * one setting into an existing file through a temporary file beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The process id keeps parallel runs apart. Within a run, the same name overwrites the earlier
// file.
fs::path WriteTemp(const std::string& name, const std::string& text) {
    fs::path p = fs::temp_directory_path() / ("reef-settings-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(p) << text;
    return p;
}

TEST(SettingsTest, FilesLayerAndOverridesWin) {
    Settings s;
    ASSERT_TRUE(s.LoadFile(WriteTemp("a.json", R"({"appName": "reefhunt", "port": 80, "isceshi": false})")));
    // Merged key by key: port goes from 80 to 8080 while appName from the first file stays.
    ASSERT_TRUE(s.LoadFile(WriteTemp("b.json", R"({"port": 8080})")));
    // The value is read as JSON where it can be, so true becomes a boolean; the URL below is not
    // JSON and is kept as text.
    EXPECT_TRUE(s.ApplyOverride("isceshi=true"));
    EXPECT_TRUE(s.ApplyOverride("logServerUrl=http://127.0.0.1:9/event/"));
    EXPECT_EQ(s.GetString("appName"), "reefhunt");
    EXPECT_EQ(s.GetInt("port"), 8080);
    EXPECT_TRUE(s.GetBool("isceshi"));
    EXPECT_EQ(s.GetString("logServerUrl"), "http://127.0.0.1:9/event/");
    EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
}

TEST(SettingsTest, BadFilesAndWrongTypesKeepTheDefaults) {
    Settings s;
    s.Set("port", 80);
    LogCapture capture;
    EXPECT_FALSE(s.LoadFile(WriteTemp("bad.json", "{ not json")));
    // Valid JSON, but settings need an object at the top.
    EXPECT_FALSE(s.LoadFile(WriteTemp("array.json", "[1, 2]")));
    EXPECT_FALSE(s.LoadFile("/nonexistent/settings.json"));
    EXPECT_FALSE(s.ApplyOverride("novalue"));
    EXPECT_EQ(s.GetInt("port"), 80);
    EXPECT_EQ(s.GetString("port", "x"), "x");
    // One error for each refusal: three files and one override without an equals sign.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    // Only the GetString call warns: port holds a number, so asking for text logs this and returns
    // the fallback x.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "setting \"port\" should be text"), 1);
}

}  // namespace

namespace {

struct RefusedInput {
    const char* name;
    std::string fileText;    // written as the settings file, or empty for none
    std::string assignment;  // given to --set, or empty for none
    const char* reason;      // part of the error line
};

// Each of these crashed or stopped the game at start before (an uncaught
// range error, or a recursive copy of a deep value until the stack ended).
TEST(SettingsTest, InputsPastTheReaderLimitsAreRefusedAndTheDefaultsStay) {
    // Balanced brackets, so the text is valid JSON and nothing but its depth can be the reason for
    // refusing it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<RefusedInput> cases = {
        {"file: a number past any double", R"({"port": 1e400})", "", "number overflow"},
        {"file: nested a hundred thousand deep", "{\"port\": " + deep + "}", "", "nesting deeper"},
        {"--set: nested a hundred thousand deep", "", "port=" + deep, "nesting deeper"},
    };
    for (const RefusedInput& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.Set("port", 80);
        LogCapture capture;
        // Each case fills either the file text or the assignment; an empty file text sends it
        // through the override instead.
        if (!c.fileText.empty()) {
            EXPECT_FALSE(s.LoadFile(WriteTemp("refused.json", c.fileText)));
        } else {
            EXPECT_FALSE(s.ApplyOverride(c.assignment));
        }
        EXPECT_EQ(s.GetInt("port"), 80);
        // Exactly one, so a refusal is neither silent nor reported twice.
        EXPECT_EQ(capture.Count(LogLevel::Error, c.reason), 1);
    }
}

TEST(SettingsTest, AnOverrideThatIsNotJsonIsText) {
    Settings s;
    // Broken JSON falls back to plain text, unlike the too deeply nested override above, which is
    // refused and not stored as text.
    EXPECT_TRUE(s.ApplyOverride("appName=[reef"));
    EXPECT_EQ(s.GetString("appName"), "[reef");
}

TEST(SettingsTest, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
    fs::path fifo = fs::temp_directory_path() / ("reef-settings-" + std::to_string(::getpid()) + "-fifo");
    // mkfifo fails if the name is already taken, for example by a run that was cut off.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Settings s;
    LogCapture capture;
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so the file type has to be found out without waiting.
    EXPECT_FALSE(s.LoadFile(fifo));
    EXPECT_EQ(capture.Count(LogLevel::Error, "not a regular file"), 1);
    fs::remove(fifo);
}

// The settings file's temporary was opened with truncation: a symlink planted at
// settings.json.tmp had the settings written over its target, a FIFO there hung the game.
TEST(SettingsTest, AStoredSettingNeverFollowsAPlantedTemporaryFile) {
    const fs::path folder = fs::temp_directory_path() / ("reef-settings-store-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        void (*plant)(const fs::path& temporary, const fs::path& victim);
    };
    // Lambdas without captures convert to the plain function pointer in Case. A failed ASSERT
    // inside one leaves only that lambda, not the test.
    const Case cases[] = {
        {"symlink", [](const fs::path& t, const fs::path& victim) { fs::create_symlink(victim, t); }},
        {"fifo", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty folder, since creating a link or FIFO fails when the name
        // exists.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / "settings.json";
        const fs::path victim = folder / "victim.txt";
        std::ofstream(victim) << "keep me";
        std::ofstream(file) << R"({"padDeadZone": 0.2})";
        c.plant(fs::path(file.string() + ".tmp"), victim);
        ASSERT_TRUE(StoreSettingInFile(file, "fullscreen", true));
        std::ifstream back(victim);
        // Had the write gone through the link, the settings would stand here instead.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "keep me");
        Settings s;
        ASSERT_TRUE(s.LoadFile(file));
        EXPECT_TRUE(s.GetBool("fullscreen", false));
        // The value already in the file must survive: storing one setting merges it in and does
        // not replace the whole file.
        EXPECT_DOUBLE_EQ(s.GetDouble("padDeadZone", 0.0), 0.2);
        // symlink_status looks at the link itself. A plain exists would follow it and report on
        // the target instead.
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(file.string() + ".tmp"))));
    }
    fs::remove_all(folder);
}

}  // namespace
