/*
 * These tests pin down what a new save record holds, that a filled record comes back from disk
 * unchanged, and which events write the file. Most start a SaveManager or build a default record,
 * change it through SaveData, then read the JSON file directly or call ResetInstance so that the
 * next Instance() loads from disk. Without that reset a test would only see the record still in
 * memory. A new record has 1000 money, so the tests use other amounts to show that a value really
 * came from the file.
 */
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/save/SaveCodec.h"
#include "tests/src/save/SaveFixture.h"

namespace reef::test {
namespace {

using Json = nlohmann::ordered_json;

// The member names of the save file, written out independently of the code.
const std::vector<std::string> kStoredNames = {"userid",
                                               "Money",
                                               "PlayerName",
                                               "Country",
                                               "NowRank",
                                               "totalRank",
                                               "lastTotalStar",
                                               "showEvaluatenum",
                                               "RatedGame",
                                               "CompleteLevel",
                                               "List_WeaponGot",
                                               "List_WeaponGot2",
                                               "nowSelectWeapon",
                                               "nowSelectWeapon2",
                                               "WeaponAd",
                                               "adnum",
                                               "getfreeweapon",
                                               "BulletNum",
                                               "list_LevelStarCount_levelid",
                                               "list_LevelStarCount_count",
                                               "list_TrophyGet_levelid",
                                               "list_TrophyGet_bool",
                                               "list_trophytime_id",
                                               "list_trophytime_time",
                                               "strength",
                                               "lastgetstrength",
                                               "CumulativeMoney",
                                               "lastgetmoney",
                                               "fishlist",
                                               "getfishid",
                                               "killfish",
                                               "addfishlever",
                                               "BowlLevel1",
                                               "BowlLevel2",
                                               "BowlLevel3",
                                               "nowOxygen",
                                               "lasttimeend",
                                               "lastendtimedate",
                                               "lastchange",
                                               "oxygen_frequency",
                                               "food1_frequency",
                                               "food2_frequency",
                                               "dianjilingqu",
                                               "Illustrated",
                                               "gotDailyFreeGift",
                                               "AllowUserConsent",
                                               "OnlineTimeLog",
                                               "MuteBgm",
                                               "MuteEffect",
                                               "BgmVolume",
                                               "EffectVolume",
                                               "SensitivityVolume",
                                               "ResolutionVolume",
                                               "language",
                                               "DeepLinkUri",
                                               "touchbullet1",
                                               "touchbullet2",
                                               "touchbullet3"};

Json ReadJson(const fs::path& file) {
    return Json::parse(ReadText(file));
}

// Adding the component is enough to run the start-up save: FirstStartWritesANewRecord finds the
// file on disk without running a frame. In an empty folder this creates a record, and with a save
// present it leaves the file's values in force.
engine::GameObject* StartSaveManager(engine::World& world) {
    engine::GameObject* go = world.CreateGameObject("SaveManager");
    go->AddComponent<SaveManager>();
    return go;
}

TEST_F(SaveTest, FirstStartWritesANewRecord) {
    engine::LogCapture log;
    StartSaveManager(world);
    ASSERT_TRUE(fs::exists(saveFile()));
    EXPECT_TRUE(log.Contains(saveFile().string()));
    const std::string text = ReadText(saveFile());
    EXPECT_NE(text.find("OnlineTimeLog"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "written without indentation";

    // Json is ordered_json here, so the keys come out in file order; plain nlohmann::json would
    // sort them by name.
    Json j = Json::parse(text);
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) {
        names.push_back(it.key());
    }
    // This compares order as well as content. A field that is added, renamed or moved in the codec
    // needs the same change at the same place in kStoredNames.
    EXPECT_EQ(names, kStoredNames);

    EXPECT_EQ(j["Money"], 1000);
    const std::string name = j["PlayerName"];
    std::smatch m;
    // The pattern accepts 150000 to 199999. Both ranks follow from that number: Player150000 has
    // NowRank 150005 and totalRank 150010.
    ASSERT_TRUE(std::regex_match(name, m, std::regex("Player(1[5-9][0-9]{4})"))) << name;
    const int n = std::stoi(m[1]);
    EXPECT_EQ(j["NowRank"], n + 5);
    EXPECT_EQ(j["totalRank"], n + 10);
    // The id is stored as text, hence the get<std::string>() before stoi. Both bounds have nine
    // digits and fit in an int.
    const int userid = std::stoi(j["userid"].get<std::string>());
    EXPECT_GE(userid, 100000000);
    EXPECT_LE(userid, 999999998);

    EXPECT_EQ(j["BulletNum"], Json::array({3, 3, 3}));
    EXPECT_EQ(j["addfishlever"], 1);
    EXPECT_EQ(j["BowlLevel1"], 0);
    EXPECT_EQ(j["BowlLevel2"], 0);
    EXPECT_EQ(j["BowlLevel3"], 0);
    EXPECT_EQ(j["oxygen_frequency"], 400);
    EXPECT_EQ(j["dianjilingqu"], true);
    EXPECT_EQ(j["BgmVolume"], 1.0);
    EXPECT_EQ(j["language"], kLanguageChinese);
    EXPECT_EQ(j["WeaponAd"], Json::object());
    // This is the fixture's clock reading with its +01:00 offset kept, not converted to UTC. The
    // two dates below are fixed starting values that do not depend on the clock.
    EXPECT_EQ(j["lastgetmoney"], "2026-12-22T23:40:49+01:00");
    EXPECT_EQ(j["lastgetstrength"], "0001-01-01T00:00:00+00:00");
    EXPECT_EQ(j["gotDailyFreeGift"], "2020-01-01T00:00:00+00:00");
    EXPECT_EQ(
        j["OnlineTimeLog"],
        (Json{{"OnlineTimeLogSendTime", 0}, {"online_time_log_index", 0}, {"time_log_list", Json::array()}}));
}

TEST_F(SaveTest, NewPlayerNamesStayInTheirRangeForManySeeds) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Reseeding before each record tries a different name on every pass. A single seed would
        // say little about the ends of the range.
        world.random().InitState(seed);
        SaveData& r = SaveData::GetDefaultSaveData();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.PlayerName(), m, std::regex("Player(1[5-9][0-9]{4})")))
            << r.PlayerName();
        const int n = std::stoi(m[1]);
        EXPECT_EQ(r.NowRank(), n + 5);
        EXPECT_EQ(r.totalRank, n + 10);
        EXPECT_EQ(r.userid.size(), 9u);
    }
}

TEST_F(SaveTest, AnExistingSaveIsNotReplacedAtStartUp) {
    StartSaveManager(world);
    SaveData::Instance().SetMoney(4321);
    ASSERT_TRUE(SaveManager::Save());
    // Dropping the record makes the second world read the file. If start-up wrote a new record
    // over it, Money would be 1000 instead of 4321.
    SaveData::ResetInstance();

    engine::World next;  // the next run
    // The second world shares only the data folder with the first, as two runs of the game on one
    // machine would.
    next.Service<engine::Environment>().paths.persistentData = dataDir;
    StartSaveManager(next);
    EXPECT_EQ(SaveData::Instance().Money(), 4321);
}

TEST_F(SaveTest, SaveManagerSurvivesSceneLoads) {
    engine::GameObject* go = StartSaveManager(world);
    // The slot alone is checked and no scene is loaded: an object in the Persistent slot is the
    // one meant to stay when scenes change.
    EXPECT_EQ(go->slot(), engine::SceneSlot::Persistent);
}

// Every stored value set away from its new-record value, with dates in
// several offsets and the earliest date.
void FillEveryField(SaveData& r) {
    r.userid = "";
    r.SetMoney(98765);
    r.SetPlayerName("潜水员 Ada");
    r.SetCountry(12);
    r.SetNowRank(4);
    r.totalRank = 199999;
    r.lastTotalStar = 77;
    r.showEvaluatenum = 3;
    r.RatedGame = true;
    r.SetCompleteLevel(31);
    r.List_WeaponGot.AddRange({1, 4, 9});
    r.List_WeaponGot2.AddRange({1001, 1003});
    r.nowSelectWeapon = 4;
    r.nowSelectWeapon2 = 1003;
    // The keys are given out of order and include a negative one. The std::map sorts them as
    // numbers, so the file lists -1, 3, 11.
    r.WeaponAd = {{3, 2}, {11, 5}, {-1, 1}};
    r.adnum = 42;
    r.getfreeweapon = true;
    // Four entries, one more than a new record has: the loader fills up a short list but must not
    // cut a longer one to three.
    r.BulletNum = {0, 7, 2, 9};
    // These pairs of lists are matched by position, so both must have the same length and the ids
    // must not repeat, or the loader would drop entries.
    r.list_LevelStarCount_levelid = {1, 2, 30};
    r.list_LevelStarCount_count = {3, 1, 2};
    r.list_TrophyGet_levelid = {5, 6};
    r.list_TrophyGet_bool = {true, false};
    r.list_trophytime_id = {5};
    r.list_trophytime_time = {1766440849};
    r.strength = 13;
    r.lastgetstrength = Iso("2026-03-01T08:15:00+05:30");
    r.CumulativeMoney = 1234.75;
    r.lastgetmoney = Iso("2025-11-02T01:30:00-08:00");
    r.fishlist = {{0, 3, 50, false}, {1, 17, 0, true}};
    r.getfishid = 2;
    r.killfish = 88;
    r.addfishlever = 6;
    r.BowlLevel1 = 3;
    r.BowlLevel2 = 0;
    r.BowlLevel3 = 2;
    r.nowOxygen = 15;
    r.lasttimeend = true;
    r.lastendtimedate = engine::DateTime::MinValue();
    // Text without an offset is read as +00:00, which the round trip test checks through
    // ToIso8601().
    r.lastchange = Iso("0001-01-01T00:00:00");
    r.oxygen_frequency = 100;
    r.food1_frequency = 200;
    r.food2_frequency = 300;
    r.dianjilingqu = false;
    // The items are not in ascending order, so a loader that sorted them would change the text.
    r.Illustrated = {0, 5, 3};
    r.gotDailyFreeGift = Iso("2026-12-21T00:00:00+01:00");
    r.AllowUserConsent = -1;
    r.OnlineTimeLog.OnlineTimeLogSendTime = 1766440000;
    r.OnlineTimeLog.online_time_log_index = 1;
    TimeLogPeriod period;
    // "start" goes in before "end" although it sorts after it. The period keeps insertion order,
    // and the round trip test checks that "start" is still first.
    period["start"] = 1766440000;
    period["end"] = 1766440060;
    r.OnlineTimeLog.time_log_list = {period, period};
    r.MuteBgm = true;
    r.MuteEffect = true;
    r.BgmVolume = 0.25;
    r.EffectVolume = 0.5;
    r.SensitivityVolume = 0.75;
    r.ResolutionVolume = 2;
    r.language = kLanguageEnglish;
    r.DeepLinkUri = "reefhunt://stage/7";
    r.touchbullet1 = true;
    r.touchbullet2 = true;
    r.touchbullet3 = true;
}

TEST_F(SaveTest, EveryFieldSurvivesASaveAndALoad) {
    SaveData& original = SaveData::GetDefaultSaveData();
    FillEveryField(original);
    const std::string written = SaveCodec::ToText(original);
    // The fish and online-time data are copied before ResetInstance, since the test does not rely
    // on the reference `original` once the record has been reset.
    const std::vector<SaveFishData> fish = original.fishlist;
    const OnlineTimeLogdata onlineTime = original.OnlineTimeLog;
    ASSERT_TRUE(SaveManager::Save());
    // A finished save leaves no temporary file beside the real one.
    EXPECT_FALSE(fs::exists(saveFile().string() + ".tmp"));
    SaveData::ResetInstance();

    engine::LogCapture log;
    SaveData& loaded = SaveData::Instance();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_TRUE(BadFiles().empty());
    // Comparing the whole text covers every stored field, including those without a check of their
    // own below.
    EXPECT_EQ(SaveCodec::ToText(loaded), written);

    // The parts whose form is easiest to get wrong, checked directly.
    EXPECT_EQ(loaded.lastgetstrength.ToIso8601(), "2026-03-01T08:15:00+05:30");
    // Five and a half hours are 5 * 60 + 30 = 330 minutes; the eight hours behind UTC on the next
    // line are -480.
    EXPECT_EQ(loaded.lastgetstrength.offsetMinutes, 330);
    EXPECT_EQ(loaded.lastgetmoney.offsetMinutes, -480);
    // 01:30 at -08:00 is 09:30 UTC, so the stored instant is right as well as the offset.
    EXPECT_EQ(loaded.lastgetmoney.utc, Iso("2025-11-02T09:30:00Z").utc);
    EXPECT_EQ(loaded.lastendtimedate, engine::DateTime::MinValue());
    EXPECT_EQ(loaded.lastchange.ToIso8601(), "0001-01-01T00:00:00+00:00");
    EXPECT_EQ(loaded.WeaponAd, (std::map<int, int>{{-1, 1}, {3, 2}, {11, 5}}));
    EXPECT_EQ(loaded.fishlist, fish);
    EXPECT_EQ(loaded.OnlineTimeLog, onlineTime);
    EXPECT_EQ(loaded.OnlineTimeLog.time_log_list[0].begin()->first, "start");
    EXPECT_EQ(loaded.PlayerName(), "潜水员 Ada");
    EXPECT_EQ(loaded.List_WeaponGot.items(), (std::vector<int>{1, 4, 9}));
    EXPECT_EQ(loaded.BulletNum, (std::vector<int>{0, 7, 2, 9}));
    EXPECT_EQ(loaded.language, kLanguageEnglish);
    EXPECT_EQ(loaded.BowlLevel2, 0);

    const Json file = ReadJson(saveFile());
    // JSON keys are text, so the integer keys become strings. ordered_json also compares member
    // order, and the expected order is numeric; sorted as text, "11" would come before "3".
    EXPECT_EQ(file["WeaponAd"], (Json{{"-1", 1}, {"3", 2}, {"11", 5}}));
    EXPECT_EQ(file["language"], 10);
    EXPECT_EQ(file["list_TrophyGet_bool"], Json::array({true, false}));
}

TEST_F(SaveTest, AParsedRecordStartsBowlLevelsAtOneAndANewRecordAtZero) {
    // The empty OnlineTimeLog is needed: text without that name is not taken for JSON but tried as
    // the older enciphered form, and would be set aside. The bowl levels are left out so that
    // their defaults show.
    WriteText(saveFile(), R"({"OnlineTimeLog":{},"Money":5})");
    SaveData& parsed = SaveData::Instance();
    EXPECT_EQ(parsed.Money(), 5);
    EXPECT_EQ(parsed.BowlLevel1, 1);
    EXPECT_EQ(parsed.BowlLevel2, 1);
    EXPECT_EQ(parsed.BowlLevel3, 1);
    EXPECT_EQ(parsed.addfishlever, 1);
    EXPECT_TRUE(parsed.fishlist.empty());
    // Members the record does not know are ignored.
    WriteText(saveFile(), R"({"OnlineTimeLog":{},"Money":6,"SomethingNew":[1,2]})");
    // The record in memory still has 5 money, and only after a reset does Instance() read the new
    // text.
    SaveData::ResetInstance();
    EXPECT_EQ(SaveData::Instance().Money(), 6);

    // This builds a new record without looking at the file, which still says 6 money, so the bowl
    // levels are 0 here and not 1.
    SaveData& fresh = SaveData::GetDefaultSaveData();
    EXPECT_EQ(fresh.BowlLevel1, 0);
    EXPECT_EQ(fresh.BowlLevel2, 0);
    EXPECT_EQ(fresh.BowlLevel3, 0);
}

struct PropertyCase {
    const char* property;
    std::function<void(SaveData&)> changeTo;  // applied twice: the second time is the same value
};

TEST_F(SaveTest, PropertiesNotifyOnlyRealChanges) {
    // Each value has to differ from what a new record holds, such as 1 against 1000 money, or the
    // first call would be silent too and the case would fail.
    const std::vector<PropertyCase> cases = {
        {"Money", [](SaveData& r) { r.SetMoney(1); }},
        {"PlayerName", [](SaveData& r) { r.SetPlayerName("Nemo"); }},
        {"Country", [](SaveData& r) { r.SetCountry(3); }},
        {"NowRank", [](SaveData& r) { r.SetNowRank(2); }},
    };
    SaveData& r = SaveData::GetDefaultSaveData();
    std::vector<std::string> seen;
    int wrongSender = 0;
    // The handler is added after the record is built, so only the setters called below are seen.
    // It captures locals of this test by reference, so the record must not be changed once the
    // test body has ended.
    r.PropertyChanged +=
        CallBack<SaveData&, const std::string&>::FromFunction([&](SaveData& sender, const std::string& name) {
            seen.push_back(name);
            // The comparison adds 1 for each call whose sender is another object, so the total
            // must stay 0.
            wrongSender += &sender != &r;
        });
    for (const PropertyCase& c : cases) {
        seen.clear();
        c.changeTo(r);
        c.changeTo(r);
        // One entry after two calls shows that the first change was announced and the repeated
        // value was not.
        EXPECT_EQ(seen, (std::vector<std::string>{c.property})) << c.property;
    }
    EXPECT_EQ(wrongSender, 0);
    EXPECT_EQ(r.Money(), 1);
    EXPECT_EQ(r.PlayerName(), "Nemo");
}

TEST_F(SaveTest, QuitAndFocusChangesSaveAtOnce) {
    SaveManager* manager = StartSaveManager(world)->GetComponent<SaveManager>();
    SaveData::Instance().SetMoney(1);
    // Pausing writes nothing: the file still has the 1000 from start-up although the record
    // already says 1. No frame runs in this test, so the end-of-frame write cannot hide which
    // callback saved.
    manager->OnApplicationPause(true);
    EXPECT_EQ(ReadJson(saveFile())["Money"], 1000);
    manager->OnApplicationFocus(false);
    EXPECT_EQ(ReadJson(saveFile())["Money"], 1);
    SaveData::Instance().SetMoney(2);
    // Gaining focus saves just as losing it does.
    manager->OnApplicationFocus(true);
    EXPECT_EQ(ReadJson(saveFile())["Money"], 2);
    SaveData::Instance().SetMoney(3);
    manager->OnApplicationQuit();
    EXPECT_EQ(ReadJson(saveFile())["Money"], 3);
}

TEST_F(SaveTest, NothingIsSavedAfterTheSaveIsCleared) {
    SaveManager* manager = StartSaveManager(world)->GetComponent<SaveManager>();
    ASSERT_TRUE(fs::exists(saveFile()));
    SaveData::clinesavedata();
    EXPECT_FALSE(fs::exists(saveFile()));
    // Loaded() reports the current record without creating one. Instance() would make a new record
    // here, and the saves below would then have something to write.
    EXPECT_EQ(SaveData::Loaded(), nullptr);
    manager->OnApplicationFocus(false);
    manager->OnApplicationQuit();
    EXPECT_FALSE(fs::exists(saveFile())) << "the quit save brought the deleted file back";

    // Once a record exists again (the next start), saving works as before.
    SaveData::Instance().SetMoney(77);
    EXPECT_TRUE(SaveManager::Save());
    EXPECT_EQ(ReadJson(saveFile())["Money"], 77);
}

TEST_F(SaveTest, DonsaveStopsEverySave) {
    SaveManager* manager = StartSaveManager(world)->GetComponent<SaveManager>();
    // The start-up save has already written the file. With it removed, any later write would show
    // up as the file existing again.
    fs::remove(saveFile());
    SaveManager::donsave = true;
    // The record is loaded and changed, so donsave is the only thing that can stop the two saves
    // below. The fixture clears the flag afterwards.
    SaveData::Instance().SetMoney(5);
    manager->OnApplicationQuit();
    EXPECT_FALSE(SaveManager::Save());
    EXPECT_FALSE(fs::exists(saveFile()));
}

TEST_F(SaveTest, SavePathsFollowThePersistentDataFolder) {
    // The paths are built from the folder the fixture set for this test, so the file moves with
    // persistentData; the three asset folders below are constants.
    EXPECT_EQ(GameDefines::SAVEDATA_DIRECTORY(), dataDir.string() + "/Data");
    EXPECT_EQ(GameDefines::SAVEDATA_FILENAME(), dataDir.string() + "/Data/Save");
    EXPECT_STREQ(GameDefines::PREFAB_DIRECTORY_UI, "Prefabs/UI/");
    EXPECT_STREQ(GameDefines::PREFAB_DIRECTORY_SOUND, "Prefabs/Sound/");
    EXPECT_STREQ(GameDefines::AUDIO_DIRECTORY, "Audio/");
}

}  // namespace
}  // namespace reef::test
