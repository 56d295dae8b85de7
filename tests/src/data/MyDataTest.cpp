/*
 * Checks how the creature, stage and weapon tables are loaded into MyData and looked up by id.
 * Builders write small CSV texts, a Tables object serves them through a TextSource in place of
 * real files, and InitMyData parses them. The cases then look at rows, generated stages, clamped
 * numbers and error messages. MyData keeps its tables in static state and ignores a second
 * InitMyData while loaded, so a test has to call Unload before loading its own tables and again
 * when it ends.
 */
#include "src/data/MyData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/CaseNames.h"

namespace reef {
namespace {

// Fields are matched by position, not by these names: FleepRatio is fifth and fills fleeRatio. A
// new column therefore shifts everything behind it, including the row builders below.
constexpr const char* kEnemyHeader =
    "EnemyID,ATK,Name,chineseName,FleepRatio,AtkRatio,Hp,bird,Des,englishName,money,big,size,img,skin,swim,"
    "speed,"
    "modelsize";
constexpr const char* kSceneHeader =
    "SceneID,ATKMax,Count,AKRatio,Dir,TrophyLevel,Scene,pointIndex,scorebasescale,Blood,Sea,Chapter";
constexpr const char* kWeaponHeader = "Id,Name,Bullet,Power,Money,Type,influenceLength,prefab_name,Adget";

// Builds 18 fields in header order. bird is text so that a case can pass something that isn't a
// number; the id is worked into the names to tell rows apart.
std::string EnemyRow(int id, int atk, const std::string& bird = "1") {
    return fmt::format(
        "{},{},Fish{}\\鱼{},鱼{},80,20,100,{},说明,Fish {},10,0,1.5,a.png,a-skin.fbx,a-swim.anim,2,0.5", id,
        atk, id, id, id, bird, id);
}

// The defaults lie well under the caps for generated stages. dir is text and goes into the row as
// written.
struct StageRow {
    int atkMax = 1;
    int count = 5;
    int atkRatio = 10;
    std::string dir = "20";
    int scene = 1;
    int point = 1;
};

// Writes stages 1 to rows without gaps, so stage n stands on line n + 1 of the text. An entry in
// special replaces the generated values of its stage as a whole, scene and point included.
std::string SceneTable(int rows, const std::map<int, StageRow>& special = {}) {
    std::string text = std::string(kSceneHeader) + "\n";
    for (int id = 1; id <= rows; ++id) {
        StageRow r;
        r.scene = 1 + (id - 1) % 3;
        r.point = 1 + id % 2;
        if (auto it = special.find(id); it != special.end()) {
            r = it->second;
        }
        // Every tenth stage has a trophy level (stage 10 gets 1, stage 20 gets 2) and ten stages
        // make a chapter. The empty tenth field is Blood.
        text += fmt::format("{},{},{},{},{},{},{},{},0.8,,海{},{}\n", id, r.atkMax, r.count, r.atkRatio,
                            r.dir, id % 10 == 0 ? id / 10 : 0, r.scene, r.point, id, 1 + (id - 1) / 10);
    }
    return text;
}

// Changes the first match only. If from does not occur, std::string::replace throws
// std::out_of_range, so a pattern that no longer fits a builder can't go unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The ammo row's id of 1001 lies far above the guns' ids, so the highest id and the number of rows
// differ.
std::string WeaponTable() {
    return std::string(kWeaponHeader) + "\n1,Gun,20,10.5,0,SR,3,SR01,0\n2,Gun2,30,5,100,Pistol,4,P01,0\n" +
           "1001,Ammo,0,1,0,BULLET,0,B01,0\n";
}

// The three creatures have the flags 1, 2 and 0, which the flag test relies on.
std::string EnemyTable() {
    return std::string(kEnemyHeader) + "\n" + EnemyRow(0, 1) + "\n" + EnemyRow(1, 2, "2") + "\n" +
           EnemyRow(2, 3, "0") + "\n";
}

// A valid set of tables. Tests overwrite or erase one text before loading, so that one table is
// the only thing that differs.
class Tables {
public:
    // The transparent comparator lets find take the string_view path directly.
    std::map<std::string, std::string, std::less<>> texts{{"Datas/EnemyData", EnemyTable()},
                                                          {"Datas/ScendData", SceneTable(30)},
                                                          {"Datas/WeaponData", WeaponTable()}};
    int reads = 0;

    // The function refers to this object, which must live until the load is over.
    MyData::TextSource source() {
        return [this](std::string_view path) -> std::optional<std::string> {
            // Failed reads count too, so an unchanged number proves that nothing was asked for.
            ++reads;
            auto it = texts.find(path);
            if (it == texts.end()) {
                return std::nullopt;
            }
            return it->second;
        };
    }
};

// Unloading on both sides keeps rows from leaking in from an earlier test or out to a later one.
class MyDataTest : public testing::Test {
protected:
    void SetUp() override { MyData::Unload(); }
    void TearDown() override { MyData::Unload(); }

    DataLoadResult Load() { return MyData::InitMyData(tables.source()); }

    Tables tables;
};

TEST_F(MyDataTest, RowsAreReadByPosition) {
    ASSERT_TRUE(Load().ok());
    const MyEnemyData* fish = MyData::GetEnemyDataByID(0);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->atk, 1);
    // The text holds a single backslash, and it stays in the name as it is.
    EXPECT_EQ(fish->name, "Fish0\\鱼0");
    EXPECT_EQ(fish->chineseName, "鱼0");
    EXPECT_EQ(fish->fleeRatio, 80);
    EXPECT_EQ(fish->attackRatio, 20);
    EXPECT_EQ(fish->maxHp, 100);
    EXPECT_EQ(fish->describe, "说明");
    EXPECT_EQ(fish->englishName, "Fish 0");
    EXPECT_EQ(fish->money, 10);
    EXPECT_FALSE(fish->big);
    EXPECT_FLOAT_EQ(fish->size, 1.5f);
    EXPECT_EQ(fish->img, "a.png");
    EXPECT_EQ(fish->skin, "a-skin.fbx");
    EXPECT_EQ(fish->swim, "a-swim.anim");
    EXPECT_FLOAT_EQ(fish->speed, 2.0f);
    EXPECT_FLOAT_EQ(fish->modelsize, 0.5f);

    const MySceneData* stage = MyData::GetSceneDataByID(10);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->id, 10);
    EXPECT_EQ(stage->TrophyLevel, 1);
    EXPECT_EQ(stage->Sea, "海10");
    EXPECT_EQ(stage->Chapter, 1);
    EXPECT_FLOAT_EQ(stage->scorebasescale, 0.8f);
    // The table has no RateLevel column, so this value isn't read from a field of the row.
    EXPECT_EQ(stage->RateLevel, 5);

    const MyWeaponData* gun = MyData::GetMyWeaponDataByID(1);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->name, "Gun");
    EXPECT_FLOAT_EQ(gun->power, 10.5f);
    EXPECT_EQ(gun->weaponType(), WeaponType::SR);
    EXPECT_EQ(gun->prefab_name, "SR01");
}

// A carriage return left in place would stick to the last field of a row, so the last columns,
// modelsize and Chapter, are among those compared.
TEST_F(MyDataTest, CrLfTablesGiveTheSameRecords) {
    ASSERT_TRUE(Load().ok());
    auto enemies = MyData::myenemydatas();
    auto scenes = MyData::myscenedatas();
    MyData::Unload();
    for (auto& [path, text] : tables.texts) {
        std::string crlf;
        for (char c : text) {
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        text = crlf;
    }
    ASSERT_TRUE(Load().ok());
    ASSERT_EQ(MyData::myenemydatas().size(), enemies.size());
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(MyData::myenemydatas()[i].name, enemies[i].name);
        EXPECT_EQ(MyData::myenemydatas()[i].modelsize, enemies[i].modelsize);
    }
    ASSERT_EQ(MyData::myscenedatas().size(), scenes.size());
    EXPECT_EQ(MyData::myscenedatas().back().Chapter, scenes.back().Chapter);
}

// Any other integer reads false without an error; text that is no number stops the load, as the
// flag case among the bad tables shows.
TEST_F(MyDataTest, OnlyAFlagOfExactlyOneReadsTrue) {
    ASSERT_TRUE(Load().ok());
    EXPECT_TRUE(MyData::GetEnemyDataByID(0)->bird);
    EXPECT_FALSE(MyData::GetEnemyDataByID(1)->bird);  // 2
    EXPECT_FALSE(MyData::GetEnemyDataByID(2)->bird);  // 0
}

// The ids run 4, 2, 4: unsorted, with a gap and a duplicate. The count is of rows, so the
// duplicate is included, while the maximum is of ids.
TEST_F(MyDataTest, LookupsAndMaxima) {
    tables.texts["Datas/EnemyData"] = std::string(kEnemyHeader) + "\n" + EnemyRow(4, 1) + "\n" +
                                      EnemyRow(2, 1) + "\n" + EnemyRow(4, 9) + "\n";
    ASSERT_TRUE(Load().ok());
    EXPECT_EQ(MyData::EnemyMaxCount(), 3);
    EXPECT_EQ(MyData::EnemyMaxID(), 4);
    EXPECT_EQ(MyData::WeaponMaxID(), 1001);
    EXPECT_EQ(MyData::SceneDataMaxID(), 30);
    EXPECT_EQ(MyData::GetEnemyDataByID(4)->atk, 1) << "the first row with the id wins";
    EXPECT_EQ(MyData::GetEnemyDataByID(3), nullptr);
    EXPECT_EQ(MyData::GetMyWeaponDataByID(7), nullptr);
}

// The table is emptied between the two loads. Had the second one read it, the count would drop
// from 3 to 0; the unchanged pointer shows that the rows weren't rebuilt either.
TEST_F(MyDataTest, SecondInitReadsNoFileAndChangesNothing) {
    ASSERT_TRUE(Load().ok());
    const MyEnemyData* before = MyData::GetEnemyDataByID(0);
    const int reads = tables.reads;
    tables.texts["Datas/EnemyData"] = std::string(kEnemyHeader) + "\n";
    EXPECT_TRUE(Load().ok());
    EXPECT_EQ(tables.reads, reads);
    EXPECT_EQ(MyData::GetEnemyDataByID(0), before);
    EXPECT_EQ(MyData::EnemyMaxCount(), 3);
}

// Stage 31 is made from stage 1, thirty below it: attack +10 (4 to 14), count +1 (7 to 8), attack
// ratio +3 (20 to 23) and distance +5 (25 to 30). Scene and point are carried over.
TEST_F(MyDataTest, AskingPastTheTableGeneratesABlockOfThirty) {
    // The point 3 occurs nowhere else in the table, so finding it in stage 31 proves which stage
    // was the source.
    tables.texts["Datas/ScendData"] =
        SceneTable(30, {{1, {.atkMax = 4, .count = 7, .atkRatio = 20, .dir = "25", .scene = 2, .point = 3}}});
    ASSERT_TRUE(Load().ok());
    const MySceneData* stage = MyData::GetSceneDataByID(31);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(MyData::SceneDataMaxID(), 60);
    EXPECT_EQ(stage->id, 31);
    EXPECT_EQ(stage->Scene, 2);
    EXPECT_EQ(stage->pointIndex, 3);
    EXPECT_EQ(stage->atkMax, 14);
    EXPECT_EQ(stage->count, 8);
    EXPECT_EQ(stage->atkRatio, 23);
    EXPECT_FLOAT_EQ(stage->dir, 30.0f);
    EXPECT_EQ(stage->RateLevel, 10);
    // What follows is not taken from stage 1: its scale of 0.8 and its chapter of 1 are replaced
    // by plain defaults.
    EXPECT_EQ(stage->TrophyLevel, 0);
    EXPECT_FLOAT_EQ(stage->scorebasescale, 1.0f);
    EXPECT_TRUE(stage->Opendata.empty());
    EXPECT_TRUE(stage->Sea.empty());
    EXPECT_EQ(stage->Chapter, 0);
    EXPECT_EQ(MyData::GetSceneDataByID(60)->id, 60);

    // Stage 61 comes from the generated stage 31, so twice the step from stage 1.
    const MySceneData* later = MyData::GetSceneDataByID(61);
    EXPECT_EQ(MyData::SceneDataMaxID(), 90);
    // Two steps of 10 on top of the 4 of stage 1.
    EXPECT_EQ(later->atkMax, 24);
    EXPECT_EQ(later->Scene, 2);
}

// The source row goes in as stage 5; the numbers after it are what stage 35 must have.
struct CapCase {
    const char* name;
    StageRow source;
    int count;
    int atkRatio;
    float dir;
};

class StageCaps : public testing::TestWithParam<CapCase> {
protected:
    void TearDown() override { MyData::Unload(); }
};

TEST_P(StageCaps, GeneratedStageStaysWithinTheCaps) {
    // This fixture has no SetUp, so tables left loaded elsewhere are dropped here, or the load
    // below would be ignored.
    MyData::Unload();
    Tables tables;
    tables.texts["Datas/ScendData"] = SceneTable(30, {{5, GetParam().source}});
    ASSERT_TRUE(MyData::InitMyData(tables.source()).ok());
    const MySceneData* stage = MyData::GetSceneDataByID(35);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->count, GetParam().count);
    EXPECT_EQ(stage->atkRatio, GetParam().atkRatio);
    EXPECT_FLOAT_EQ(stage->dir, GetParam().dir);
}

// One step adds 1, 3 and 5, with caps of 15, 100 and 80. The second case lands exactly on them;
// the third would give 16, 102 and 83 and is cut back.
INSTANTIATE_TEST_SUITE_P(
    Caps, StageCaps,
    testing::Values(CapCase{"below_caps", {.count = 10, .atkRatio = 50, .dir = "60"}, 11, 53, 65.0f},
                    CapCase{"reaching_caps", {.count = 14, .atkRatio = 97, .dir = "75"}, 15, 100, 80.0f},
                    CapCase{"clipped_at_caps", {.count = 15, .atkRatio = 99, .dir = "78"}, 15, 100, 80.0f}),
    test::CaseNamer());

// Callers may hold on to a stage pointer while others are generated, so the storage must not move
// its rows when it grows.
TEST_F(MyDataTest, StageRowsStayPutWhileMoreAreGenerated) {
    ASSERT_TRUE(Load().ok());
    const MySceneData* first = MyData::GetSceneDataByID(1);
    const MySceneData* generated = MyData::GetSceneDataByID(31);
    MyData::GetSceneDataByID(3000);
    EXPECT_EQ(MyData::GetSceneDataByID(1), first);
    EXPECT_EQ(MyData::GetSceneDataByID(31), generated);
    EXPECT_EQ(generated->id, 31);
}

// Zero and negative ids raise different exceptions, and neither type derives from the other, so a
// handler for one misses the other.
TEST_F(MyDataTest, StageZeroAndNegativeStagesAreErrors) {
    ASSERT_TRUE(Load().ok());
    try {
        MyData::GetSceneDataByID(0);
        // FAIL returns from the test instead of throwing, so the catch below can't swallow it.
        FAIL() << "stage 0 must raise";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "id is 0");
    }
    EXPECT_THROW(MyData::GetSceneDataByID(-1), std::out_of_range);
}

// SetUp has unloaded everything and Load is not called. Stage 1 then gives null: without source
// rows nothing is generated.
TEST_F(MyDataTest, WithoutTablesStagesAreEmptyNotACrash) {
    engine::LogCapture log;
    EXPECT_EQ(MyData::GetSceneDataByID(1), nullptr);
    EXPECT_EQ(MyData::GetEnemyDataByID(0), nullptr);
    EXPECT_EQ(MyData::EnemyMaxID(), 0);
    EXPECT_EQ(MyData::WeaponMaxID(), 0);
}

// Each string in mentions must appear both in the returned message and in an error log entry.
struct BadTableCase {
    const char* name;
    const char* path;
    std::string text;  // empty: the resource is missing
    std::vector<std::string> mentions;
};

class BadTables : public testing::TestWithParam<BadTableCase> {
protected:
    void SetUp() override { MyData::Unload(); }
    void TearDown() override { MyData::Unload(); }
};

TEST_P(BadTables, StopWithFileRowColumnAndValue) {
    const BadTableCase& c = GetParam();
    Tables tables;
    if (c.text.empty()) {
        // Erasing the entry makes the source return nullopt, as for a file that can't be read.
        tables.texts.erase(tables.texts.find(c.path));
    } else {
        tables.texts[c.path] = c.text;
    }
    engine::LogCapture log;
    DataLoadResult result = MyData::InitMyData(tables.source());
    ASSERT_FALSE(result.ok());
    for (const std::string& mention : c.mentions) {
        EXPECT_NE(result.message().find(mention), std::string::npos)
            << result.message() << " lacks " << mention;
        EXPECT_GE(log.Count(engine::LogLevel::Error, mention), 1) << mention;
    }
    // Nothing half-loaded is kept, and look-ups stay safe.
    EXPECT_FALSE(MyData::IsLoaded());
    EXPECT_EQ(MyData::GetEnemyDataByID(0), nullptr);
    EXPECT_EQ(MyData::GetSceneDataByID(1), nullptr);
    EXPECT_EQ(MyData::GetMyWeaponDataByID(1), nullptr);
    // Fixed, the tables load: a failed start does not stick.
    EXPECT_TRUE(MyData::InitMyData(Tables().source()).ok());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadTables,
    testing::Values(
        BadTableCase{
            "too_few_stages", "Datas/ScendData", SceneTable(29), {"Datas/ScendData", "29 stage rows"}},
        BadTableCase{
            "missing_column",
            "Datas/EnemyData",
            std::string(kEnemyHeader) + "\n" + EnemyRow(0, 1) + "\n1,1,a,b,1,1,1,1,d,e,1,0,1,i,s,w,2\n",
            {"Datas/EnemyData line 3", "column 18 \"modelsize\" is missing"}},
        BadTableCase{"integer_does_not_parse",
                     "Datas/EnemyData",
                     std::string(kEnemyHeader) + "\n" + EnemyRow(0, 1).replace(2, 1, "x1") + "\n",
                     {"Datas/EnemyData line 2", "column 2 \"atk\"", "\"x1\""}},
        BadTableCase{"integer_with_a_fraction",
                     "Datas/ScendData",
                     Replaced(SceneTable(30), "\n7,1,5,", "\n7,1,2.5,"),
                     {"Datas/ScendData line 8", "column 3 \"count\"", "\"2.5\""}},
        BadTableCase{"real_does_not_parse",
                     "Datas/WeaponData",
                     std::string(kWeaponHeader) + "\n1,Gun,20,strong,0,SR,3,SR01,0\n",
                     {"Datas/WeaponData line 2", "column 4 \"power\"", "\"strong\""}},
        BadTableCase{"flag_does_not_parse",
                     "Datas/EnemyData",
                     std::string(kEnemyHeader) + "\n" + EnemyRow(0, 1, "yes") + "\n",
                     {"column 8 \"bird\"", "\"yes\""}},
        BadTableCase{"table_missing", "Datas/WeaponData", "", {"Datas/WeaponData", "could not be read"}}),
    test::CaseNamer());

}  // namespace
}  // namespace reef

namespace reef {
namespace {

// check is a function because each case looks at a different field, and it can run only after the
// load.
struct OutOfRangeCase {
    const char* name;
    const char* path;
    std::string text;
    std::function<void()> check;
    const char* mention;
};

// The tables load with numbers past their stated limits read as the limit,
// each reported: before, a count of 1000 made every stage take 20 s and a
// magazine of 100000 bullets a stage take minutes.
TEST(MyDataRanges, NumbersOutsideTheirColumnsLimitsAreReadAsTheLimit) {
    // The leading newline in the stage patterns ties them to the start of a row, so "7,1,5," can't
    // match the end of 27. The hit point case shows a lower limit other than zero: 0 is raised to
    // 1.
    const std::vector<OutOfRangeCase> cases = {
        {"creature count", "Datas/ScendData", Replaced(SceneTable(30), "\n7,1,5,", "\n7,1,1000,"),
         [] { EXPECT_EQ(MyData::GetSceneDataByID(7)->count, 15); },
         "column 3 \"count\": 1000 is outside from 0 to 15"},
        {"distance", "Datas/ScendData", Replaced(SceneTable(30), "\n8,1,5,10,20,", "\n8,1,5,10,500,"),
         [] { EXPECT_FLOAT_EQ(MyData::GetSceneDataByID(8)->dir, 80.0f); }, "\"dir\": 500"},
        {"magazine", "Datas/WeaponData", Replaced(WeaponTable(), "1,Gun,20,", "1,Gun,100000,"),
         [] { EXPECT_EQ(MyData::GetMyWeaponDataByID(1)->bulletCount, kMaxMagazine); },
         "\"bulletCount\": 100000"},
        {"power", "Datas/WeaponData", Replaced(WeaponTable(), "1,Gun,20,10.5,", "1,Gun,20,2147483647,"),
         [] { EXPECT_FLOAT_EQ(MyData::GetMyWeaponDataByID(1)->power, kMaxPower); }, "\"power\": 2147483647"},
        {"negative value", "Datas/EnemyData",
         std::string(kEnemyHeader) + "\n" + Replaced(EnemyRow(0, 1), "Fish 0,10,", "Fish 0,-2147483648,") +
             "\n",
         [] { EXPECT_EQ(MyData::GetEnemyDataByID(0)->money, 0); }, "\"money\": -2147483648"},
        {"hit points", "Datas/EnemyData",
         std::string(kEnemyHeader) + "\n" + Replaced(EnemyRow(0, 1), ",80,20,100,", ",80,20,0,") + "\n",
         [] { EXPECT_EQ(MyData::GetEnemyDataByID(0)->maxHp, 1); }, "\"maxHp\": 0"},
    };
    for (const OutOfRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, every case after the first would be checked against the tables of the
        // first, since a load while loaded reads nothing.
        MyData::Unload();
        Tables tables;
        tables.texts[c.path] = c.text;
        engine::LogCapture log;
        ASSERT_TRUE(MyData::InitMyData(tables.source()).ok());
        c.check();
        // Exactly one report for the one bad number: the value is clamped and the load still
        // succeeds.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.mention), 1);
        EXPECT_TRUE(log.Contains(c.path));
    }
    MyData::Unload();
}

TEST(MyDataRanges, StagesEndAtTheLastThatCanExist) {
    MyData::Unload();
    Tables tables;
    ASSERT_TRUE(MyData::InitMyData(tables.source()).ok());
    engine::LogCapture log;
    // A save's CompleteLevel of 1e8 made this generate gigabytes of rows.
    EXPECT_EQ(MyData::GetSceneDataByID(100000000), nullptr);
    EXPECT_EQ(MyData::GetSceneDataByID(INT_MAX), nullptr);
    // Each refused request is reported, including a repeat.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "stages end at 9999"), 2);
    const MySceneData* last = MyData::GetSceneDataByID(kMaxStageId);
    ASSERT_NE(last, nullptr);
    // Its source in the table is stage 9 with a count of 5. One more per block reaches the cap of
    // 15 after ten blocks and stays there.
    EXPECT_EQ(last->count, 15);
    // Stages come in whole blocks, so the one that holds the last allowed stage may run past it,
    // by less than a block.
    EXPECT_LE(MyData::SceneDataMaxID(), kMaxStageId + MyData::kStageBlock);
    MyData::Unload();
}

}  // namespace
}  // namespace reef
