/*
 * Checks the layer that presents the save record's paired lists as dictionaries and spends its
 * strength and bullets. SaveData holds the data, and SaveData2 changes it and raises change
 * events, so the tests act through one and look at the other. A record has to exist first, made by
 * GetDefaultSaveData() or loaded from a file written beforehand.
 */
#include "src/save/SaveData2.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/src/save/SaveFixture.h"

namespace reef::test {
namespace {

TEST_F(SaveTest, SettingAnIdTwiceKeepsOnePairInBothViews) {
    SaveData::GetDefaultSaveData();
    SaveData2& s = SaveData2::Instance();
    s.SetLevelStarCount(4, 2);
    // The second value replaces the first in place: id 4 keeps position 0 in the id list, and the
    // count at position 0 becomes 3.
    s.SetLevelStarCount(4, 3);
    s.SetLevelStarCount(7, 1);
    s.SetTrophyGet(2, false);
    s.SetTrophyGet(2, true);
    s.SetTrophyTime(9, 100);
    s.SetTrophyTime(9, 200);
    const SaveData& r = SaveData::Instance();
    EXPECT_EQ(s.List_LevelStarCount(), (std::map<int, int>{{4, 3}, {7, 1}}));
    EXPECT_EQ(r.list_LevelStarCount_levelid, (std::vector<int>{4, 7}));
    EXPECT_EQ(r.list_LevelStarCount_count, (std::vector<int>{3, 1}));
    EXPECT_EQ(s.List_TrophyGet(), (std::map<int, bool>{{2, true}}));
    EXPECT_EQ(r.list_TrophyGet_levelid, (std::vector<int>{2}));
    EXPECT_EQ(r.list_TrophyGet_bool, (std::vector<bool>{true}));
    EXPECT_EQ(s.Trophytime(), (std::map<int, int>{{9, 200}}));
    EXPECT_EQ(r.list_trophytime_time, (std::vector<int>{200}));

    s.ClearStarCount();
    EXPECT_TRUE(s.List_LevelStarCount().empty());
    EXPECT_TRUE(r.list_LevelStarCount_levelid.empty());
    EXPECT_TRUE(r.list_LevelStarCount_count.empty());
    EXPECT_EQ(s.List_TrophyGet().size(), 1u) << "only the stars are cleared";
}

TEST_F(SaveTest, TheDictionariesAreBuiltFromTheLoadedListsAndFollowANewRecord) {
    // Ids and values are paired by position: ids 3, 1 with counts 2, 3 mean that level 3 has 2
    // stars and level 1 has 3. The file has to be written before the first access loads it.
    WriteText(saveFile(),
              R"({"OnlineTimeLog":{},"list_LevelStarCount_levelid":[3,1],"list_LevelStarCount_count":[2,3],)"
              R"("list_TrophyGet_levelid":[8],"list_TrophyGet_bool":[true],)"
              R"("list_trophytime_id":[8],"list_trophytime_time":[55]})");
    SaveData2& s = SaveData2::Instance();
    EXPECT_EQ(s.List_LevelStarCount(), (std::map<int, int>{{1, 3}, {3, 2}}));
    EXPECT_EQ(s.List_TrophyGet(), (std::map<int, bool>{{8, true}}));
    EXPECT_EQ(s.Trophytime(), (std::map<int, int>{{8, 55}}));

    // A new record (the next game after the save was cleared) brings empty views.
    SaveData::clinesavedata();
    // The reference s is kept across the change of record, so its views have to follow the new
    // record and not the one they were built from.
    SaveData::GetDefaultSaveData();
    EXPECT_TRUE(s.List_LevelStarCount().empty());
    s.SetLevelStarCount(1, 1);
    EXPECT_EQ(SaveData::Instance().list_LevelStarCount_levelid, (std::vector<int>{1}));
}

struct StrengthCase {
    int strength;
    bool accepted;
    int after;
    bool clockRestarted;
};

TEST_F(SaveTest, UseStrengthSpendsOnePointAndRestartsTheClockLeavingTheCap) {
    // Strength 30 is the cap. Spending from 30 to 29 starts the clock at the present time, while
    // from 29 to 28 it is already running and keeps its time. At 0 the call is refused and nothing
    // changes.
    const std::vector<StrengthCase> cases = {
        {30, true, 29, true}, {29, true, 28, false}, {20, true, 19, false},
        {5, true, 4, false},  {1, true, 0, false},   {0, false, 0, false},
    };
    SaveData& r = SaveData::GetDefaultSaveData();
    const engine::DateTime before = Iso("2026-01-01T00:00:00+01:00");
    for (const StrengthCase& c : cases) {
        SCOPED_TRACE(c.strength);
        r.strength = c.strength;
        // Set again for each case, because an accepted use at the cap overwrites it.
        r.lastgetstrength = before;
        EXPECT_EQ(SaveData2::Instance().UseStrength(1), c.accepted);
        EXPECT_EQ(r.strength, c.after);
        EXPECT_EQ(r.lastgetstrength, c.clockRestarted ? now : before);
    }
}

TEST_F(SaveTest, UsebulletSpendsOnlyWhatIsThere) {
    SaveData& r = SaveData::GetDefaultSaveData();
    SaveData2& s = SaveData2::Instance();
    int refreshes = 0;
    auto counter = CallBack<>::FromFunction([&] { ++refreshes; });
    s.BulletNumChanged += counter;
    // The position is the bullet kind and the value is how many are left: none of kind 0, two of
    // kind 1, one of kind 2.
    r.BulletNum = {0, 2, 1};
    EXPECT_FALSE(s.usebullet(0));
    EXPECT_TRUE(s.usebullet(1));
    EXPECT_TRUE(s.usebullet(2));
    EXPECT_FALSE(s.usebullet(2));
    EXPECT_EQ(r.BulletNum, (std::vector<int>{0, 1, 0}));
    // Only the two successful uses notify; the refused ones stay quiet.
    EXPECT_EQ(refreshes, 2);

    engine::LogCapture log;
    // Kinds 3 and -1 lie just outside the three entries. Unlike an empty kind, they are logged as
    // errors.
    EXPECT_FALSE(s.usebullet(3));
    EXPECT_FALSE(s.usebullet(-1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "special bullet kind"), 2);
    EXPECT_EQ(r.BulletNum, (std::vector<int>{0, 1, 0}));
    // The handler refers to a local variable, so it must be unsubscribed before the test returns.
    s.BulletNumChanged -= counter;
}

TEST_F(SaveTest, AddIllustratedAddsEachCreatureOnce) {
    SaveData& r = SaveData::GetDefaultSaveData();
    SaveData2& s = SaveData2::Instance();
    int refreshes = 0;
    auto counter = CallBack<>::FromFunction([&] { ++refreshes; });
    s.IllustratedChanged += counter;
    s.addIllustrated(4);
    s.addIllustrated(0);
    s.addIllustrated(4);
    // Creatures stay in the order they were first added, and 0 is an ordinary id. Adding 4 again
    // changes nothing, hence two refreshes for three calls.
    EXPECT_EQ(r.Illustrated, (std::vector<int>{4, 0}));
    EXPECT_EQ(refreshes, 2);
    s.IllustratedChanged -= counter;
}

}  // namespace
}  // namespace reef::test
