/*
 * Checks how SDK settings are read from JSON: what a sound file fills in, what an absent section
 * leaves off, and how a bad file is refused. Most tests build a ConfigManager of their own over
 * the fixture folder and call load, while the last one goes through the process-wide instance and
 * a folder set in the world's Environment. Where the log matters, a LogCapture is declared ahead
 * of the load under test, and its lines are checked afterwards for the expected error and for
 * leaked identifiers.
 */
#include "src/data/ConfigManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "tests/support/CaseNames.h"

namespace reef {
namespace {

using engine::LogCapture;
using engine::LogLevel;

const std::filesystem::path kConfigs = REEF_DATA_FIXTURES "/config";

// Identifiers in the fixtures all carry this mark, so a leak into the log is easy to see.
bool LogLeaksIdentifiers(const LogCapture& log) {
    // One substring search covers app ids, keys and event tokens alike; an identifier added to a
    // fixture without the mark would slip past it.
    return log.Contains("SECRET");
}

// The state required after a refused load. The flags and the identifiers are both checked, because
// a section that is switched off but still holds an old identifier would count as taken.
void ExpectNothingTaken(const ConfigManager& config) {
    EXPECT_FALSE(config.adjust.Vaild);
    EXPECT_FALSE(config.ironsrc.Vaild);
    EXPECT_FALSE(config.max.Vaild);
    EXPECT_TRUE(config.adjust.AppID.empty());
    EXPECT_TRUE(config.adjust.events.empty());
    EXPECT_TRUE(config.ironsrc.AppID.empty());
    EXPECT_TRUE(config.max.SdkKey.empty());
    EXPECT_TRUE(config.basic.Version.empty());
}

TEST(ConfigManager, TakesEverySection) {
    ConfigManager config(kConfigs);
    LogCapture log;
    ASSERT_TRUE(config.load("good.json"));
    EXPECT_EQ(config.basic.Version, "2.1.0");
    EXPECT_EQ(config.basic.BIName, "reef_bi");
    EXPECT_EQ(config.basic.Platform, "android");
    EXPECT_EQ(config.basic.GameName, "Reef Test");
    EXPECT_EQ(config.basic.PackageName, "com.example.reeftest");
    EXPECT_TRUE(config.adjust.Vaild);
    EXPECT_EQ(config.adjust.AppID, "SECRET-ADJUST-APP");
    // The whole map is compared, so an extra or a missing event fails as surely as a wrong token.
    EXPECT_EQ(config.adjust.events, (std::map<std::string, std::string>{{"ad", "SECRET-TOKEN-AD"},
                                                                        {"open", "SECRET-TOKEN-OPEN"},
                                                                        {"stage_end", "SECRET-TOKEN-END"}}));
    EXPECT_TRUE(config.ironsrc.Vaild);
    EXPECT_EQ(config.ironsrc.AppID, "SECRET-IRONSRC-APP");
    EXPECT_TRUE(config.max.Vaild);
    EXPECT_EQ(config.max.SdkKey, "SECRET-MAX-KEY");
    EXPECT_EQ(config.max.InterstitialAdUnitId, "SECRET-MAX-INTER");
    EXPECT_EQ(config.max.RewardedAdUnitId, "SECRET-MAX-REWARD");
    EXPECT_FALSE(LogLeaksIdentifiers(log));
}

TEST(ConfigManager, AnAbsentSectionStaysOff) {
    ConfigManager config(kConfigs);
    // A missing section is not an error, so load still returns true. The adjust section is valid
    // here with no events at all, which makes the event list optional.
    ASSERT_TRUE(config.load("no-ironsrc.json"));
    EXPECT_TRUE(config.adjust.Vaild);
    EXPECT_TRUE(config.adjust.events.empty());
    EXPECT_FALSE(config.ironsrc.Vaild);
    EXPECT_TRUE(config.ironsrc.AppID.empty());
    EXPECT_FALSE(config.max.Vaild);
}

struct BadConfigCase {
    const char* name;
    const char* file;
    // Text that exactly one logged error must contain.
    const char* mention;
};

class BadConfigs : public testing::TestWithParam<BadConfigCase> {};

TEST_P(BadConfigs, AreLoggedLeaveEverySectionOffAndReturnFalse) {
    ConfigManager config(kConfigs);
    // A good load first: a failed reload must not leave the old identifiers behind.
    ASSERT_TRUE(config.load("good.json"));
    // Declared after the good load, so the counts below belong to the failed reload.
    LogCapture log;
    // Starts as true so that a load that throws, and therefore never assigns it, also fails the
    // check below.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = config.load(GetParam().file));
    EXPECT_FALSE(loaded);
    ExpectNothingTaken(config);
    EXPECT_EQ(log.Count(LogLevel::Error, GetParam().mention), 1)
        << "expected an error naming " << GetParam().mention;
    EXPECT_FALSE(LogLeaksIdentifiers(log));
}

// Each row pairs a fixture with a piece of its error; faults inside a section must name the full
// key path, such as libs.ironsrc.app_id. The path "../config/good.json" leads back to the good
// file itself, so it must be refused for leaving the folder on the way, not for its contents.
INSTANTIATE_TEST_SUITE_P(
    Files, BadConfigs,
    testing::Values(
        BadConfigCase{"missing", "absent.json", "cannot read"},
        BadConfigCase{"empty", "empty.json", "not valid JSON"},
        BadConfigCase{"truncated", "truncated.json", "not valid JSON"},
        BadConfigCase{"not_an_object", "not-object.json", "should hold a JSON object"},
        BadConfigCase{"libs_not_an_object", "libs-not-object.json", "\"libs\" should be an object"},
        BadConfigCase{"id_of_the_wrong_type", "wrong-type.json", "\"libs.ironsrc.app_id\" should be text"},
        BadConfigCase{"event_token_not_text", "event-not-text.json", "\"libs.adjust.events.open\""},
        BadConfigCase{"section_incomplete", "max-incomplete.json",
                      "\"libs.max.interstitial_ad_unit_id\" is missing"},
        BadConfigCase{"outside_the_folder", "../config/good.json", "not a file inside"},
        // These stopped the game at start (an uncaught range error) or left the event
        // log's client half made.
        BadConfigCase{"a_number_past_any_double", "number-past-double.json", "number overflow"},
        BadConfigCase{"nested_two_hundred_deep", "nested-deep.json", "nesting deeper than 64 levels"}),
    test::CaseNamer());

// getInstance reads the current world's streaming-assets folder; newcon reads it again.
TEST(ConfigManager, NewconPicksUpAChangedFile) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("reef-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written out and closed when the statement ends,
    // before the manager reads it. Opening it again replaces the old content.
    auto write = [&](const std::string& app) {
        std::ofstream(folder / ConfigManager::kFileName)
            << R"({"version":"1","libs":{"ironsrc":{"app_id":")" << app << R"("}}})";
    };
    write("first");
    engine::World world;
    world.Service<engine::Environment>().paths.streamingAssets = folder;
    // The instance outlives a single test, so newcon is called before the first look to make sure
    // that this folder is the one read.
    ConfigManager::newcon();
    EXPECT_EQ(ConfigManager::getInstance().ironsrc.AppID, "first");
    write("second");
    EXPECT_EQ(ConfigManager::getInstance().ironsrc.AppID, "first") << "read once, kept for the process";
    ConfigManager::newcon();
    EXPECT_EQ(ConfigManager::getInstance().ironsrc.AppID, "second");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace reef
