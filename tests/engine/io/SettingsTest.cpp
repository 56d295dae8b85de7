#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path WriteTemp(const std::string& name, const std::string& text) {
    fs::path p = fs::temp_directory_path() / ("reef-settings-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(p) << text;
    return p;
}

TEST(SettingsTest, FilesLayerAndOverridesWin) {
    Settings s;
    ASSERT_TRUE(s.LoadFile(WriteTemp("a.json", R"({"appName": "reefhunt", "port": 80, "isceshi": false})")));
    ASSERT_TRUE(s.LoadFile(WriteTemp("b.json", R"({"port": 8080})")));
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
    EXPECT_FALSE(s.LoadFile(WriteTemp("array.json", "[1, 2]")));
    EXPECT_FALSE(s.LoadFile("/nonexistent/settings.json"));
    EXPECT_FALSE(s.ApplyOverride("novalue"));
    EXPECT_EQ(s.GetInt("port"), 80);
    EXPECT_EQ(s.GetString("port", "x"), "x");
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "setting \"port\" should be text"), 1);
}

}  // namespace
