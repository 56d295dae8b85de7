/*
 * Checks the path of an analytics event from record object to disk. The record classes turn
 * themselves into JSON, tamiroLogManager hands them to the publisher SDK and keeps the latest
 * record per kind, and the tests read the result back through the fixture's PublisherEvents and
 * AnalyticsLines. Adding the manager to an object already sends the init event, so the manager
 * tests count that record first. The remaining tests cover the stored device id, the attribution
 * token table with full and partial configuration, and the size cap of AnalyticsFile, which is
 * driven directly on a folder of its own.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/services/AnalyticsFile.h"
#include "src/services/ServiceSdks.h"
#include "src/services/tamiroEvents.h"
#include "src/services/tamiroLogManager.h"
#include "tests/src/services/ServicesFixture.h"

namespace reef::test {
namespace {

// Every record class with its expected JSON, written out by hand.
TEST(AnalyticsRecords, SerialiseEveryFieldWithLabelTypeAndPlacementTexts) {
    // The label only names the failing row. The texts in expected are literals, so a change to the
    // placement table shows up here instead of changing both sides.
    struct Case {
        std::string label;
        Json record;
        Json expected;
    };
    // The type numbers run from 0 for init to 7 for battlemap. rit_id is a string while type,
    // initid, mapid and battleresult are numbers, so a change of JSON type fails as well. Unset
    // scene fields must be present as null: a missing key or an empty string would not compare
    // equal.
    const std::vector<Case> cases = {
        {"init",
         tamiro_game_init(0, "打开app", "").ToJson(),
         {{"name", "tamiro_game_init"},
          {"type", 0},
          {"initid", 0},
          {"initname", "打开app"},
          {"netowrk", ""}}},
        {"request",
         tamiro_game_request(adtype::体力获取).ToJson(),
         {{"name", "tamiro_game_request"}, {"type", 1}, {"ad_type", "激励视频"}, {"rit_id", "5"}}},
        {"send failure",
         tamiro_game_send(adtype::复活, "40000", "失败").ToJson(),
         {{"name", "tamiro_game_send"},
          {"type", 2},
          {"ad_type", "激励视频"},
          {"rit_id", "2"},
          {"ad_code", "40000"},
          {"result", "失败"}}},
        {"button show, results panel",
         tamiro_game_button_show(adtype::通关多倍奖励).ToJson(),
         {{"name", "tamiro_game_button_show"},
          {"type", 3},
          {"ad_type", "激励视频"},
          {"ad_position", "三倍关卡奖励"},
          {"ad_position_type", "多倍奖励"},
          {"rit_id", "3"}}},
        {"button click",
         tamiro_game_button_click(adtype::放置多倍奖励).ToJson(),
         {{"name", "tamiro_game_button_click"},
          {"type", 4},
          {"ad_type", "激励视频"},
          {"ad_position", "三倍放置收益"},
          {"ad_position_type", "多倍奖励"},
          {"rit_id", "4"}}},
        {"show, unset scene fields are null",
         tamiro_game_show(adtype::解锁物品1).ToJson(),
         {{"name", "tamiro_game_show"},
          {"type", 5},
          {"ad_type", "激励视频"},
          {"ad_position", "免费获取特殊子弹1"},
          {"ad_position_type", "解锁物品"},
          {"rit_id", "6"},
          {"rit_scene", nullptr},
          {"rit_scene_describd", nullptr}}},
        {"show end skipped",
         tamiro_game_show_end(adtype::解锁物品3, "跳过").ToJson(),
         {{"name", "tamiro_game_show_end"},
          {"type", 6},
          {"ad_type", "激励视频"},
          {"ad_position", "免费获取特殊子弹3"},
          {"ad_position_type", "解锁物品"},
          {"rit_id", "8"},
          {"result", "跳过"}}},
        {"battle won",
         tamiro_game_battlemap(12, 3, "休闲模式").ToJson(),
         {{"name", "tamiro_game_battlemap"},
          {"type", 7},
          {"battletype", "休闲模式"},
          {"mapid", 12},
          {"battleresult", 3}}},
    };
    for (const auto& c : cases) {
        // Key order is not part of the format: compare as unordered JSON.
        EXPECT_EQ(Json::parse(c.record.dump()), c.expected) << c.label;
    }
}

TEST(AnalyticsRecords, PlacementTableHasEveryAdType) {
    // Rows hold rit, positiontype and position, in the order the loop below builds them from
    // adtype_data.
    const std::map<adtype, std::vector<std::string>> expected = {
        {adtype::复活, {"2", "复活", "局内复活"}},
        {adtype::通关多倍奖励, {"3", "多倍奖励", "三倍关卡奖励"}},
        {adtype::放置多倍奖励, {"4", "多倍奖励", "三倍放置收益"}},
        {adtype::体力获取, {"5", "体力获取", "体力获取"}},
        {adtype::解锁物品1, {"6", "解锁物品", "免费获取特殊子弹1"}},
        {adtype::解锁物品2, {"7", "解锁物品", "免费获取特殊子弹2"}},
        {adtype::解锁物品3, {"8", "解锁物品", "免费获取特殊子弹3"}},
        {adtype::转盘抽奖, {"9", "转盘抽奖", "看广告转转盘"}},
    };
    const auto& table = tamiroLogManager::adtypelist();
    // Equal sizes plus a successful lookup of each expected key prove that the table has no
    // further rows.
    ASSERT_EQ(table.size(), expected.size());
    for (const auto& [type, row] : expected) {
        const adtype_data& data = table.at(type);
        // The outer parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<std::string>{data.rit, data.positiontype, data.position}), row)
            << AdTypeName(type);
    }
}

class AnalyticsManagerTest : public ServicesTest {
protected:
    // The init event goes out inside AddComponent, with no frame run, so callers find it as the
    // first publisher line.
    tamiroLogManager* MakeManager() {
        auto* go = world.CreateGameObject("tamiroLogManager");
        return go->AddComponent<tamiroLogManager>();
    }
};

TEST_F(AnalyticsManagerTest, CreationSendsInitToFileAndLogWithoutTheDeviceId) {
    MakeManager();
    ASSERT_NE(tamiroLogManager::Instance(), nullptr);
    const auto init = PublisherEvents("tamiro_game_init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0], (Json{{"name", "tamiro_game_init"},
                             {"type", 0},
                             {"initid", 0},
                             {"initname", "打开app"},
                             {"netowrk", ""}}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "埋点上报: tamiro_game_init  {"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "用户DID："), 1);

    // The log announces the id's label but must not carry its value. The size is checked first
    // because an empty id would be found at position 0 of any message and make the failure
    // misleading.
    const std::string deviceId = world.Service<ServiceSdks>().publisher().DeviceId();
    ASSERT_EQ(deviceId.size(), 32u);
    for (const auto& entry : logs.entries()) {
        EXPECT_EQ(entry.message.find(deviceId), std::string::npos) << entry.message;
    }
}

TEST_F(AnalyticsManagerTest, DeviceIdLastsAcrossRunsAndABadFileIsReplaced) {
    const std::string first = world.Service<ServiceSdks>().publisher().DeviceId();
    {
        // A second world given the same data folder, so an equal id must have come from disk.
        engine::World second;
        second.Service<engine::Environment>().paths.persistentData = dataDir;
        EXPECT_EQ(second.Service<ServiceSdks>().publisher().DeviceId(), first);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the third world reads it.
    std::ofstream(dataDir / "device_id", std::ios::trunc) << "not an id\n";
    engine::World third;
    third.Service<engine::Environment>().paths.persistentData = dataDir;
    const std::string replaced = third.Service<ServiceSdks>().publisher().DeviceId();
    // The unusable content is not returned as the id: a new one of 32 characters takes its place,
    // with one warning.
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "does not hold a device id"), 1);
}

TEST_F(AnalyticsManagerTest, ResultsPanelEntrySendsBattlemapThenButtonShow) {
    auto* manager = MakeManager();
    manager->OnEventV3(tamiro_game_battlemap(4, 3, "休闲模式"));
    manager->OnEventV3(tamiro_game_button_show(adtype::通关多倍奖励));
    const auto lines = AnalyticsLines("publisher");
    // Init, battlemap and button show; the indices 1 and 2 below skip the init line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["label"], "tamiro_game_battlemap");
    EXPECT_EQ(lines[1]["params"]["battleresult"], 3);
    EXPECT_EQ(lines[2]["label"], "tamiro_game_button_show");
    EXPECT_EQ(lines[2]["params"]["rit_id"], "3");
    EXPECT_EQ(lines[2]["params"]["ad_position"], "三倍关卡奖励");
    EXPECT_EQ(lines[2]["params"]["ad_position_type"], "多倍奖励");
}

TEST_F(AnalyticsManagerTest, LaterRecordOfAKindReplacesTheEarlierAndBothAreSent) {
    auto* manager = MakeManager();
    manager->OnEventV3(tamiro_game_send(adtype::体力获取, "40000", "失败"));
    manager->OnEventV3(tamiro_game_send(adtype::体力获取, "2000", "成功"));
    const auto sent = PublisherEvents("tamiro_game_send");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["result"], "失败");
    EXPECT_EQ(sent[1]["result"], "成功");
    // eventlist holds one record per eventtype, so the second send overwrites the first there
    // while the publisher has both. The static_cast is unchecked and relies on the key naming the
    // record's class.
    auto& stored = manager->eventlist().at(eventtype::tamiro_game_send);
    EXPECT_EQ(static_cast<tamiro_game_send&>(*stored).ad_code, "2000");
    EXPECT_EQ(manager->eventlist().size(), 2u);  // init and send
}

TEST_F(AnalyticsManagerTest, AttributionTableTakesEveryConfiguredToken) {
    const auto& table = AttributionEventID::Table();
    // The test with the partial configuration below derives its count of errors from this number.
    EXPECT_EQ(table.size(), 13u);
    EXPECT_EQ(table.at("open"), "TOKEN_OPEN_PLACEHOLDER");
    EXPECT_EQ(table.at("set_player_id"), "TOKEN_SET_PLAYER_ID_PLACEHOLDER");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

TEST_F(AnalyticsManagerTest, ConfigWithThreeEventKeysGivesOnlyTheKnownOnesAndNamesTheMissing) {
    UseStreamingAssets(fs::path(REEF_TEST_FIXTURES) / "services" / "three-events");
    const auto& table = AttributionEventID::Table();
    EXPECT_EQ(table,
              (std::map<std::string, std::string>{{"open", "tok-open"}, {"stage_start", "tok-start"}}));
    // Of the 13 names only open and stage_start have tokens here, which leaves 13 - 2 = 11 errors.
    // The third key of the configuration is not a known name and stays out of the table.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "has no token for"), 11);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "\"payment\""), 1);
    // Token values stay out of the log; both tokens in this table begin with this text.
    EXPECT_FALSE(logs.Contains("tok-"));
}

}  // namespace
}  // namespace reef::test

namespace reef {
namespace {

// The file grew for ever: every event of every run, on the player's disk.
TEST(AnalyticsFileTest, RotatesAtItsCapKeepingOneOlderFile) {
    // The process id keeps test processes running side by side out of one another's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("reef_analytics_rotate_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    constexpr uintmax_t kCap = 4096;
    AnalyticsFile file(folder, kCap);
    // The pad makes a record longer than 100 bytes, so 1000 of them exceed 100,000 bytes, over 24
    // times the cap, and force many rotations. Assigning n again replaces its value, so the
    // records stay nearly equal in length.
    nlohmann::ordered_json record = {{"name", "tamiro_game_show"}, {"pad", std::string(100, 'x')}};
    for (int i = 0; i < 1000; ++i) {
        record["n"] = i;
        ASSERT_TRUE(file.Append(record));
    }
    EXPECT_LE(std::filesystem::file_size(folder / AnalyticsFile::kFileName), kCap);
    EXPECT_LE(std::filesystem::file_size(folder / AnalyticsFile::kOlderFileName), kCap);
    // Current and older file only: a rotation must replace the previous older file instead of
    // adding a third.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    // The newest events are in the current file, whole lines each.
    std::ifstream in(folder / AnalyticsFile::kFileName);
    std::string line;
    std::string last;
    // A record cut in two by a rotation would fail to parse here. After the loop, last holds the
    // final line, which must be the record with n = 999; for an empty file, parsing the empty text
    // would throw and fail the test.
    while (std::getline(in, line)) {
        ASSERT_NO_THROW(nlohmann::json::parse(line));
        last = line;
    }
    EXPECT_EQ(nlohmann::json::parse(last)["n"], 999);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace reef
