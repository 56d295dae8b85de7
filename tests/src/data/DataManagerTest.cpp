/*
 * Checks the reader that fills lists of records from comma-separated text by header name, first on
 * literal text through CreateDataFromText and then on whole folders through DataManager::Instance.
 * Faults come in two grades. A number that does not convert keeps the default, and one outside its
 * limits is moved to the limit; both are logged and the load succeeds. A fault in the table
 * itself, such as a missing column, a repeated key or an unknown enum name, empties the list and
 * fails the result. Instance needs a world whose resources are already set.
 */
#include "src/data/DataManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "tests/support/CaseNames.h"

namespace reef {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(DataManagerBinding, HeaderNamesPickTheFieldsAndUnknownColumnsAreIgnored) {
    std::vector<TrophyData> trophies;
    LogCapture log;
    // Colour matches no field and is passed over without an error, and the blank line between the
    // rows makes no record, so two trophies come out.
    DataLoadResult result =
        DataManager::CreateDataFromText("Id,Money,Colour\n3,500,red\n\n4,700,blue\n", "trophies", trophies);
    ASSERT_TRUE(result.ok()) << result.message();
    ASSERT_EQ(trophies.size(), 2u);
    EXPECT_EQ(trophies[0].Id, 3);
    EXPECT_EQ(trophies[0].Money, 500);
    // Time and FishId have no column in this header and keep 0. Leaving them out is allowed,
    // whereas a trophy table without Id is refused further down.
    EXPECT_EQ(trophies[0].Time, 0);
    EXPECT_EQ(trophies[0].FishId, 0);
    EXPECT_EQ(trophies[1].Id, 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(DataManagerBinding, ColumnOrderDoesNotMatterAndShortRowsKeepDefaults) {
    std::vector<WeaponData> weapons;
    // The second row has three of the five fields, so its Name and Bullet keep their defaults. The
    // lines end in CRLF, and the last cells, 30 and 1001, must convert without the carriage return
    // sticking to them.
    ASSERT_TRUE(DataManager::CreateDataFromText(
                    "Type,Power,Id,Name,Bullet\r\nSR,25,2,Gun,30\r\nBULLET,2,1001\r\n", "weapons", weapons)
                    .ok());
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[0].Type, WeaponType::SR);
    EXPECT_EQ(weapons[0].Power, 25);
    EXPECT_EQ(weapons[0].Name, "Gun");
    EXPECT_EQ(weapons[0].Bullet, 30);
    EXPECT_EQ(weapons[1].Type, WeaponType::BULLET);
    EXPECT_EQ(weapons[1].Id, 1001);
    EXPECT_EQ(weapons[1].Name, "");
}

// One bad cell. The type decides which column the cell goes into, Count for "int" and Dir for
// "float", and is also the type name that the log must give.
struct CellCase {
    const char* name;
    std::string cell;
    std::string type;
};

class CellsThatDoNotConvert : public testing::TestWithParam<CellCase> {};

// A bad cell is reported with the three lines and leaves its field at the
// default, while the rest of the row and the table still load.
TEST_P(CellsThatDoNotConvert, AreLoggedAndLeaveTheDefault) {
    const CellCase& c = GetParam();
    std::vector<ScendData> stages;
    LogCapture log;
    // The cell goes into Count of the first data row, while Dir beside it and the whole second row
    // are sound. For "1.5" that row reads 1,1.5,2.5,海.
    std::string text = "SceneID,Count,Dir,Sea\n1," + c.cell + ",2.5,海\n2,3,4,洋\n";
    // For a float the bad cell moves to Dir, and Count gets 7 to show that the cell before it is
    // still read.
    if (c.type == "float") {
        text = "SceneID,Count,Dir,Sea\n1,7," + c.cell + ",海\n2,3,4,洋\n";
    }
    ASSERT_TRUE(DataManager::CreateDataFromText(text, "Datas/ScendData", stages).ok());
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].SceneID, 1);
    EXPECT_EQ(stages[0].Sea, "海");
    if (c.type == "int") {
        // The field stays at 0 and is not rounded or cut: "1.5" must not become 1.
        EXPECT_EQ(stages[0].Count, 0);
        EXPECT_FLOAT_EQ(stages[0].Dir, 2.5f);
        EXPECT_EQ(log.Count(LogLevel::Error, "erro name Count"), 1);
    } else {
        EXPECT_EQ(stages[0].Count, 7);
        EXPECT_FLOAT_EQ(stages[0].Dir, 0.0f);
        EXPECT_EQ(log.Count(LogLevel::Error, "erro name Dir"), 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "erro value " + c.cell), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "erro type " + c.type), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Datas/ScendData line 2"), 1);
    EXPECT_EQ(stages[1].Count, 3);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellsThatDoNotConvert,
                         testing::Values(CellCase{"fraction_for_int", "1.5", "int"},
                                         CellCase{"empty_int", "", "int"},
                                         CellCase{"word_for_int", "many", "int"},
                                         CellCase{"word_for_float", "far", "float"}),
                         test::CaseNamer());

struct FileErrorCase {
    const char* name;
    std::string text;
    // Every entry must appear in the result's message; the first must also appear in the log.
    std::vector<std::string> mentions;
};

class FileErrors : public testing::TestWithParam<FileErrorCase> {};

TEST_P(FileErrors, StopTheLoadWithWhereAndWhat) {
    const FileErrorCase& c = GetParam();
    // The list starts with one record, so finding it empty afterwards proves that a failed load
    // clears it and does not merely leave it alone.
    std::vector<WeaponData> weapons{WeaponData{}};
    LogCapture log;
    DataLoadResult result = DataManager::CreateDataFromText(c.text, "Datas/WeaponData", weapons);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(weapons.empty()) << "a broken table loads nothing";
    for (const std::string& mention : c.mentions) {
        EXPECT_NE(result.message().find(mention), std::string::npos)
            << result.message() << " lacks " << mention;
    }
    // Exactly one error line may carry the first mention, so a fault that is reported twice fails
    // as well.
    EXPECT_EQ(log.Count(LogLevel::Error, c.mentions.front()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileErrors,
    testing::Values(FileErrorCase{"lower_case_enum",
                                  "Id,Name,Bullet,Power,Type\n1,a,1,1,SR\n2,b,1,1,sr\n",
                                  {"Datas/WeaponData line 3", "\"sr\""}},
                    FileErrorCase{"more_fields_than_header",
                                  "Id,Name,Bullet,Power\n1,Gun,1,1\n2,Gun,1,1,extra\n",
                                  {"Datas/WeaponData line 3", "5 fields", "4 columns"}},
                    FileErrorCase{"repeated_key",
                                  "Id,Name,Bullet,Power\n1,a,1,1\n2,b,1,1\n1,c,1,1\n",
                                  {"Datas/WeaponData line 4", "line 2"}},
                    // Loaded without a word before: every record had id 0.
                    FileErrorCase{"a_column_the_game_reads_is_missing",
                                  "Id,Name,Power\n1,a,1\n",
                                  {"Datas/WeaponData", "no column \"Bullet\", which the game reads"}},
                    FileErrorCase{
                        "header_names_a_column_twice", "Id,Name,Id\n1,a,1\n", {"column \"Id\" twice"}},
                    FileErrorCase{"no_header", "\n\n", {"no header line"}}),
    test::CaseNamer());

TEST(DataManagerBinding, ByteOrderMarkDoesNotHideTheFirstColumn) {
    std::vector<TrophyData> trophies;
    // The three leading bytes are the UTF-8 byte order mark. If they stayed in the text, the first
    // column would not be called Id, and a trophy table without Id is refused.
    ASSERT_TRUE(DataManager::CreateDataFromText("\xEF\xBB\xBFId,Time\n5,60\n", "trophies", trophies).ok());
    ASSERT_EQ(trophies.size(), 1u);
    EXPECT_EQ(trophies[0].Id, 5);
}

TEST(DataManagerBinding, ItemByIndexIsNullOutsideTheList) {
    // Two records make 0 and 1 the valid indexes. Index 2 is the first one past the end and -1
    // lies below the start; both must give null, and the log must name the index.
    std::vector<TrophyData> trophies(2);
    trophies[1].Id = 9;
    LogCapture log;
    EXPECT_EQ(DataManager::GetItemDataByIndex(trophies, 1)->Id, 9);
    EXPECT_EQ(DataManager::GetItemDataByIndex(trophies, 2), nullptr);
    EXPECT_EQ(DataManager::GetItemDataByIndex(trophies, -1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "index 2"), 1);
}

// The manager made in a scene reads every list from the world's resources.
class DataManagerInWorld : public testing::Test {
protected:
    // Must run before DataManager::Instance, which reads through the world's resources. The fixed
    // persistentData path lets a test know in advance which save folder the log will name.
    void Start(const std::filesystem::path& root) {
        resources = std::make_unique<engine::Resources>(world, std::vector<std::filesystem::path>{root});
        world.SetResources(resources.get());
        world.Service<engine::Environment>().paths.persistentData = "/tmp/reef-data-test";
    }

    engine::World world;
    // Made in Start because each test picks its own folder. The world holds only a plain pointer
    // to it, so it has to stay alive for as long as the manager may read.
    std::unique_ptr<engine::Resources> resources;
};

TEST_F(DataManagerInWorld, LoadsTheFiveListsAndTheLevelAsset) {
    Start(REEF_DATA_FIXTURES "/named-good");
    LogCapture log;
    DataManager* manager = DataManager::Instance();
    EXPECT_TRUE(manager->loadResult().ok()) << manager->loadResult().message();
    EXPECT_EQ(manager->list_TrophyData.size(), 2u);
    EXPECT_EQ(manager->list_WeaponData.size(), 2u);
    EXPECT_EQ(manager->list_LanguageData.size(), 2u);
    EXPECT_EQ(manager->list_Scenedata.size(), 2u);
    EXPECT_EQ(manager->list_Enemydata.size(), 2u);
    ASSERT_EQ(manager->levelData.levels.size(), 2u);
    EXPECT_EQ(manager->levelData.levels[1].levelID, 2);
    // The second level lists creatures 0 and 1, which shows that id 0 is read as a real entry.
    EXPECT_EQ(manager->levelData.levels[1].enemyIDs, (std::vector<int>{0, 1}));
    // The save folder is persistentData with /Data/Save added, and it is logged while the manager
    // starts.
    EXPECT_TRUE(log.Contains("/tmp/reef-data-test/Data/Save"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DataManagerInWorld, ABrokenTableIsReportedAndTheOthersStillLoad) {
    Start(REEF_DATA_FIXTURES "/named-broken");
    LogCapture log;
    DataManager* manager = DataManager::Instance();
    ASSERT_FALSE(manager->loadResult().ok());
    // The manager's overall result passes on the message of the broken table, with its name and
    // line, even though the other lists were loaded.
    EXPECT_NE(manager->loadResult().message().find("Datas/WeaponData line 3"), std::string::npos)
        << manager->loadResult().message();
    EXPECT_TRUE(manager->list_WeaponData.empty());
    EXPECT_EQ(manager->list_TrophyData.size(), 2u);
    EXPECT_EQ(manager->list_LanguageData.size(), 2u);
    // The level asset of this folder is not valid JSON.
    EXPECT_TRUE(manager->levelData.levels.empty());
    // At least one error, not exactly one: how many lines a broken asset causes is left open.
    EXPECT_GE(log.Count(LogLevel::Error, "AssetsBundle/LevelData"), 1);
}

}  // namespace
}  // namespace reef

namespace reef {
namespace {

// Two lines of commas were one repeated empty key: the whole table stopped.
TEST(DataManagerBinding, BlankAndCommaOnlyRowsAreSkipped) {
    std::vector<TrophyData> trophies;
    engine::LogCapture log;
    // Between and after the two real rows stand three comma-only lines and one blank line, and the
    // last of them has no line break, so the end of the text is covered too.
    ASSERT_TRUE(
        DataManager::CreateDataFromText("Id,Time,Money\n1,60,5\n,,\n\n,,\n2,70,6\n,,", "trophies", trophies)
            .ok());
    ASSERT_EQ(trophies.size(), 2u);
    EXPECT_EQ(trophies[1].Id, 2);
    // An empty number cell is normally an error. None may be logged here, so these rows have to be
    // dropped before their cells are converted.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Loaded without a word before: every trophy had id 0.
TEST(DataManagerBinding, ATableWithoutTheColumnsTheGameReadsIsRefused) {
    std::vector<TrophyData> trophies{TrophyData{}};
    engine::LogCapture log;
    DataLoadResult result =
        DataManager::CreateDataFromText("Time,Money\n60,5\n", "Datas/TrophyData", trophies);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(trophies.empty());
    // The fault lies in the header, so the message names the table and the column but no row.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Datas/TrophyData: the header has no column \"Id\""), 1);
}

TEST(DataManagerBinding, NumbersOutsideAColumnsLimitsAreReadAsTheLimit) {
    std::vector<ScendData> stages;
    engine::LogCapture log;
    // The count of 1000 is brought down to 15 and the distance of -3 up to 0. The record is kept
    // and the result stays ok, but each change is logged with the number that the file held.
    ASSERT_TRUE(
        DataManager::CreateDataFromText("SceneID,Count,Dir\n1,1000,-3\n", "Datas/ScendData", stages).ok());
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].Count, 15);
    EXPECT_FLOAT_EQ(stages[0].Dir, 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Datas/ScendData line 2, column \"Count\": 1000 is outside"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "column \"Dir\": -3 is outside"), 1);
}

}  // namespace
}  // namespace reef
