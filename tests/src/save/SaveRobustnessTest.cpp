/*
 * These tests feed the loader damaged files and break off writes, and check that the player's data
 * is never silently lost. A file that cannot be read at all is moved aside and a new record takes
 * its place. A readable file with bad values is loaded with repairs and stays where it is, with a
 * copy set aside if something was dropped or clamped. Saving goes through a temporary file and a
 * rename, so a write that fails halfway leaves the old save whole. Tables of cases drive the first
 * two groups, and each case ends with ResetInstance so that the next one loads its own file.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/core/GameLimits.h"
#include "src/save/SaveCodec.h"
#include "src/save/SaveFile.h"
#include "src/save/SaveReader.h"
#include "tests/src/save/SaveFixture.h"

namespace reef::test {
namespace {

using Json = nlohmann::ordered_json;

// A good save text, as a first start writes it.
std::string GoodText() {
    SaveData& r = SaveData::GetDefaultSaveData();
    // 4242 tells a loaded file from a new record with its 1000, and gives a case below a known
    // text to replace.
    r.SetMoney(4242);
    std::string text = SaveCodec::ToText(r);
    // The default record has become the current one. Without this reset the next Instance() would
    // return it and never open the file the test has planted.
    SaveData::ResetInstance();
    return text;
}

struct BadFileCase {
    const char* name;
    std::function<std::string(const std::string& good)> make;
    std::string reason;  // part of the logged reason
};

TEST_F(SaveTest, AnUnusableFileIsMovedAsideAndTheGameGoesOnWithANewRecord) {
    // Most cases differ in how far loading gets, and the reason column pins the step that must
    // refuse them. The binary case passes a length of 4 because its text starts with a zero byte,
    // which would otherwise end the string at once.
    const std::vector<BadFileCase> cases = {
        {"empty", [](const std::string&) { return std::string(); }, "is empty"},
        {"blank", [](const std::string&) { return std::string(" \r\n\t"); }, "is empty"},
        // Cut before the online-time member, the text looks like neither form.
        {"truncated early", [](const std::string& g) { return g.substr(0, g.size() / 3); },
         "not the older enciphered form"},
        {"truncated late", [](const std::string& g) { return g.substr(0, g.size() - 5); }, "not valid JSON"},
        {"garbage with the marker",
         [](const std::string&) { return std::string("OnlineTimeLog \x01\xff garbage"); }, "not valid JSON"},
        {"binary", [](const std::string&) { return std::string("\x00\x13\x37\xfe", 4); },
         "not the older enciphered form"},
        {"not an object", [](const std::string&) { return std::string(R"(["OnlineTimeLog"])"); }, "array"},
        // The JSON library throws a range error here, not a parse error.
        {"a number past any double",
         [](const std::string& g) {
             std::string t = g;
             // The 12 characters replaced are exactly "Money":4242 with its quotes. 1e400 is valid
             // JSON syntax but lies far above the largest double, about 1.8e308.
             t.replace(t.find("\"Money\":4242"), 12, "\"Money\":1e400");
             return t;
         },
         "number overflow"},
        {"nested a hundred thousand deep",
         [](const std::string&) {
             // The brackets balance, so the text is well formed and only the depth limit of 64 can
             // reject it.
             return "{\"OnlineTimeLog\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
         },
         "nesting deeper than 64 levels"},
        // Each key of an ordered object is looked up linearly: this took half a minute.
        {"an object with 200000 members",
         [](const std::string& g) {
             std::string members;
             for (int i = 0; i < 200000; ++i) {
                 // The first member gets no comma, giving "0":1,"1":1 and so on, so the object is
                 // valid and only its size is at fault.
                 members += (i ? ",\"" : "\"") + std::to_string(i) + "\":1";
             }
             std::string t = g;
             // The 13 characters replaced are "WeaponAd":{} with its quotes, which is how a new
             // record writes its empty map.
             t.replace(t.find("\"WeaponAd\":{}"), 13, "\"WeaponAd\":{" + members + "}");
             return t;
         },
         "more than 10000 members"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still, so a file left from the previous case would claim the same name;
        // this one would then get a suffix and the count below would be 2.
        for (const fs::path& bad : BadFiles()) {
            fs::remove(bad);
        }
        const std::string text = c.make(GoodText());
        WriteText(saveFile(), text);
        // The capture starts after GoodText() has run, so it counts only what loading logs.
        engine::LogCapture log;
        SaveData& r = SaveData::Instance();
        EXPECT_EQ(r.Money(), 1000) << "a new record";
        EXPECT_EQ(r.BulletNum.size(), 3u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.reason), 1);
        EXPECT_TRUE(log.Contains(saveFile().string()));
        ASSERT_EQ(BadFiles().size(), 1u);
        EXPECT_EQ(ReadText(BadFiles()[0]), text) << "the bad file is kept byte for byte";
        // The stamp is the fixture's local time, 23:40:49 at +01:00, not the UTC time 22:40:49.
        EXPECT_EQ(BadFiles()[0].filename(), "Save.bad-20261222T234049");

        // The next save writes the new record and leaves the bad one alone.
        ASSERT_TRUE(SaveManager::Save());
        EXPECT_EQ(Json::parse(ReadText(saveFile()))["Money"], 1000);
        EXPECT_EQ(ReadText(BadFiles()[0]), text);
        SaveData::ResetInstance();
    }
}

TEST_F(SaveTest, ABadFileNeverReplacesOneSetAsideBefore) {
    for (int i = 0; i < 3; ++i) {
        // The file has to be written again on each pass, since loading moves it away.
        WriteText(saveFile(), "broken " + std::to_string(i));
        SaveData::ResetInstance();
        // Called only for its effect: loading finds the bad file and sets it aside.
        SaveData::Instance();
    }
    const auto bad = BadFiles();
    ASSERT_EQ(bad.size(), 3u);
    EXPECT_EQ(ReadText(bad[0]), "broken 0");
    // All three loads happen at the same clock time, so the names collide. The first file keeps
    // the plain name and the second gets -2 instead of overwriting it.
    EXPECT_EQ(bad[1].filename(), "Save.bad-20261222T234049-2");
    EXPECT_EQ(ReadText(bad[1]), "broken 1");
    EXPECT_EQ(ReadText(bad[2]), "broken 2");
}

TEST_F(SaveTest, AMissingFileAtFirstAccessGivesANewRecord) {
    engine::LogCapture log;
    EXPECT_EQ(SaveData::Instance().Money(), 1000);
    // No file is the normal first start and logs no error, whereas a file that exists but is empty
    // counts as damaged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(BadFiles().empty());
}

// damage edits a good save after parsing, so the text stays valid JSON and only the values are
// wrong; check then looks at the repaired record.
struct RepairCase {
    const char* name;
    std::function<void(Json&)> damage;
    std::function<void(const SaveData&)> check;
    bool keptACopy;  // something had to be dropped, so the file as it was is kept aside
};

TEST_F(SaveTest, ValuesFromTheFileAreRepairedNotTrusted) {
    const std::vector<RepairCase> cases = {
        {"short BulletNum", [](Json& j) { j["BulletNum"] = {5}; },
         [](const SaveData& r) {
             // The one stored value stays in place and the two missing ones are filled with 3.
             // Nothing from the file is lost, so no copy is kept.
             EXPECT_EQ(r.BulletNum, (std::vector<int>{5, 3, 3}));
         },
         false},
        {"missing BulletNum", [](Json& j) { j.erase("BulletNum"); },
         [](const SaveData& r) {
             EXPECT_EQ(r.BulletNum, (std::vector<int>{3, 3, 3}));
         },
         false},
        {"null lists",
         [](Json& j) {
             // A null is read like a missing member: the default stays, and no error is logged.
             j["List_WeaponGot"] = nullptr;
             j["fishlist"] = nullptr;
             j["DeepLinkUri"] = nullptr;
         },
         [](const SaveData& r) {
             EXPECT_TRUE(r.List_WeaponGot.empty());
             EXPECT_TRUE(r.fishlist.empty());
         },
         false},
        {"star lists of unequal length",
         [](Json& j) {
             j["list_LevelStarCount_levelid"] = {1, 2, 3};
             j["list_LevelStarCount_count"] = {3, 2};
         },
         [](const SaveData& r) {
             // The third id has no count to go with it, so both lists are cut to the shorter
             // length of 2.
             EXPECT_EQ(r.list_LevelStarCount_levelid, (std::vector<int>{1, 2}));
             EXPECT_EQ(r.list_LevelStarCount_count, (std::vector<int>{3, 2}));
         },
         true},
        {"repeated trophy ids",
         [](Json& j) {
             j["list_TrophyGet_levelid"] = {4, 5, 4, 6};
             j["list_TrophyGet_bool"] = {true, false, false, true};
         },
         [](const SaveData& r) {
             // The first entry for an id wins: 4 stays true, and the later 4 with false is dropped
             // from both lists together, so 5 and 6 keep their own flags.
             EXPECT_EQ(r.list_TrophyGet_levelid, (std::vector<int>{4, 5, 6}));
             EXPECT_EQ(r.list_TrophyGet_bool, (std::vector<bool>{true, false, true}));
         },
         true},
        {"a bad item in a parallel list",
         [](Json& j) {
             j["list_trophytime_id"] = {1, "two", 3};
             j["list_trophytime_time"] = {10, 20, 30};
         },
         [](const SaveData& r) {
             // The unreadable "two" ends both lists at that position. The pair 3 and 30 after it
             // is dropped as well, although it is readable itself.
             EXPECT_EQ(r.list_trophytime_id, (std::vector<int>{1}));
             EXPECT_EQ(r.list_trophytime_time, (std::vector<int>{10}));
         },
         true},
        {"wrong types keep the defaults, numbers out of range are clamped",
         [](Json& j) {
             j["Money"] = "lots";
             j["strength"] = 1.5;
             j["killfish"] = 1e12;
             j["RatedGame"] = 1;
             j["lastgetmoney"] = "yesterday";
             j["Illustrated"] = {1, 2};
         },
         [](const SaveData& r) {
             // The fallback is 0, not 1000: a record read from a file starts from the member
             // defaults, not from a new player's values.
             EXPECT_EQ(r.Money(), 0);
             EXPECT_EQ(r.strength, 0);
             EXPECT_EQ(r.killfish, INT_MAX);
             EXPECT_FALSE(r.RatedGame);
             EXPECT_EQ(r.lastgetmoney, engine::DateTime::MinValue());
             EXPECT_EQ(r.Illustrated, (std::vector<int>{1, 2})) << "the other members still load";
         },
         true},
        {"money, progress and settings are clamped to what they mean",
         [](Json& j) {
             j["Money"] = -5;
             j["CompleteLevel"] = 1e8;  // made the stage list generate gigabytes of rows
             // This is 2 to the power 32. Cut down to 32 bits it would wrap to 0, while clamping
             // gives INT_MAX.
             j["NowRank"] = 4294967296LL;
             j["addfishlever"] = 0;
             j["showEvaluatenum"] = 9;
             j["BgmVolume"] = 7.5;
             j["BulletNum"] = {-2, 5, 3};
         },
         [](const SaveData& r) {
             EXPECT_EQ(r.Money(), 0);
             EXPECT_EQ(r.CompleteLevel, kMaxStageId);
             EXPECT_EQ(r.NowRank(), INT_MAX);
             EXPECT_EQ(r.addfishlever, 1);
             EXPECT_EQ(r.showEvaluatenum, 3);
             EXPECT_EQ(r.BgmVolume, 1.0);
             EXPECT_EQ(r.BulletNum, (std::vector<int>{0, 5, 3}));
         },
         true},
        {"a stage id that cannot exist ends its parallel list",
         [](Json& j) {
             j["list_LevelStarCount_levelid"] = {1, 2147483647, 3};
             j["list_LevelStarCount_count"] = {7, 3, 3};
         },
         [](const SaveData& r) {
             // The second id lies above kMaxStageId and ends both lists, so the valid id 3 behind
             // it goes too. The 7 beside the first id is only clamped.
             EXPECT_EQ(r.list_LevelStarCount_levelid, (std::vector<int>{1}));
             EXPECT_EQ(r.list_LevelStarCount_count, (std::vector<int>{3})) << "seven stars read as three";
         },
         true},
        {"long texts and lists are bounded",
         [](Json& j) {
             std::string name;
             for (int i = 0; i < 5000; ++i) {
                 name += "鱼";
             }
             j["PlayerName"] = name;
             j["Illustrated"] = Json::array();
             for (int i = 0; i < 20000; ++i) {
                 j["Illustrated"].push_back(i);
             }
         },
         [](const SaveData& r) {
             EXPECT_LE(r.PlayerName().size(), 1024u);
             // The character takes three bytes in UTF-8, so 5000 of them make 15000 bytes. A plain
             // cut at 1024 would split one, since 1024 is not a multiple of 3.
             EXPECT_EQ(r.PlayerName().size() % 3, 0u) << "cut between characters";
             EXPECT_EQ(r.Illustrated.size(), SaveReader::kMaxListItems);
         },
         true},
        {"bad map and fish entries are left out",
         [](Json& j) {
             j["WeaponAd"] = {{"3", 1}, {"x", 2}, {"4", "many"}, {"99999999999", 1}};
             j["fishlist"] = Json::array({{{"id", 0}, {"fishid", 2}}, 5, {{"id", 1}, {"hunger", "full"}}});
         },
         [](const SaveData& r) {
             // Only "3" survives: "x" is not a number, "many" is not a count, and 99999999999 does
             // not fit an int.
             EXPECT_EQ(r.WeaponAd, (std::map<int, int>{{3, 1}}));
             // The bare 5 is no object and the last fish has text for its hunger, so both go. The
             // first has no hunger at all and is kept, so a missing member is no reason to drop an
             // entry.
             ASSERT_EQ(r.fishlist.size(), 1u);
             EXPECT_EQ(r.fishlist[0].fishid, 2);
         },
         true},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& bad : BadFiles()) {
            fs::remove(bad);
        }
        Json j = Json::parse(GoodText());
        c.damage(j);
        const std::string text = j.dump();
        WriteText(saveFile(), text);
        engine::LogCapture log;
        const SaveData& r = SaveData::Instance();
        c.check(r);
        // Unlike an unusable file, which is moved, a repaired one stays in place until the next
        // save writes over it.
        EXPECT_EQ(ReadText(saveFile()), text) << "reading never changes the file";
        // The flag also decides about the log: a repair that loses something must log an error,
        // while filling in defaults must log none.
        if (c.keptACopy) {
            EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
            ASSERT_EQ(BadFiles().size(), 1u);
            EXPECT_EQ(ReadText(BadFiles()[0]), text);
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            EXPECT_TRUE(BadFiles().empty());
        }
        SaveData::ResetInstance();
    }
}

TEST_F(SaveTest, AWriteStoppedBeforeTheRenameLeavesTheOldFileWhole) {
    SaveData::GetDefaultSaveData().SetMoney(1234);
    ASSERT_TRUE(SaveManager::Save());
    const std::string before = ReadText(saveFile());

    // The game dies after writing the temporary file, before the rename.
    SaveData::Instance().SetMoney(999);
    const fs::path temporary = SaveFile::TemporaryPathFor(saveFile());
    std::string error;
    ASSERT_TRUE(
        SaveFile::WriteTemporary(temporary, SaveCodec::ToText(SaveData::Instance()).substr(0, 40), error));
    EXPECT_EQ(ReadText(saveFile()), before);

    SaveData::ResetInstance();  // the next start
    // The leftover temporary file is ignored and the last complete save is loaded, so only the
    // unsaved 999 is lost.
    EXPECT_EQ(SaveData::Instance().Money(), 1234);
    SaveData::Instance().SetMoney(555);
    ASSERT_TRUE(SaveManager::Save());
    EXPECT_EQ(Json::parse(ReadText(saveFile()))["Money"], 555);
    // The next save gets past the leftover and renames its own temporary file into place, so none
    // remains.
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SaveTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    SaveData::GetDefaultSaveData().SetMoney(1234);
    ASSERT_TRUE(SaveManager::Save());
    const std::string before = ReadText(saveFile());
    // A folder where the temporary file should go makes its creation fail.
    fs::create_directories(SaveFile::TemporaryPathFor(saveFile()));
    // The record now differs from the file, so the comparison at the end would show any write that
    // got through.
    SaveData::Instance().SetMoney(1);
    engine::LogCapture log;
    EXPECT_FALSE(SaveManager::Save());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Save.tmp"), 1);
    EXPECT_EQ(ReadText(saveFile()), before);
}

}  // namespace
}  // namespace reef::test
