// The shipped tables are game content: these checks hold them to what the
// game's code relies on, through both readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "src/data/ConfigManager.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"

namespace reef {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Text ids that code looks up: the not-enough-coins tip, and the names and
// sentences of the refill panel's three special bullets.
const std::vector<std::string> kTextIdsUsedByCode{"1047", "1053", "1054", "1057", "1058", "2001",
                                                  "2002", "2003", "2101", "2102", "2103"};

// The event names the publisher analytics take tokens for.
const std::vector<std::string> kAnalyticsEvents{
    "ad",   "ad_cache_end", "ad_cache_start", "deeplink",      "guide_step", "item_change", "money_change",
    "open", "payment",      "quest_complete", "set_player_id", "stage_end",  "stage_start"};

// Loads the shipped tables once for the whole suite, by position through MyData and by header name
// through DataManager, and shares the results through static members. The tests check the loaded
// data and do not reload it, so they rely on SetUpTestSuite having run to its end.
class ShippedContent : public testing::Test {
protected:
    // The order matters. Unload drops tables that an earlier suite in the same process may have
    // left, and the world must have its resources before DataManager::Instance is called, because
    // the manager reads its lists through them. The capture is opened before both loads so that it
    // hears both readers.
    static void SetUpTestSuite() {
        MyData::Unload();
        world = new engine::World();
        resources = new engine::Resources(*world, {REEF_ASSETS_DIR});
        world->SetResources(resources);
        LogCapture log;
        positional = MyData::InitMyData(*resources);
        named = DataManager::Instance();
        // The capture ends with this function, so its counts are copied out for the tests.
        errorLines = log.Count(LogLevel::Error);
        warningLines = log.Count(LogLevel::Warning);
    }
    // The world was given a plain pointer to the resources, so it is deleted before them.
    static void TearDownTestSuite() {
        MyData::Unload();
        delete world;
        delete resources;
    }

    // A stage can spawn when at least one creature has bird set and an atk no higher than the
    // stage's atkMax. The limit is inclusive: a creature with atk 3 is admitted at atkMax 3 but
    // not at 2.
    static bool Admits(const MySceneData& stage) {
        for (const MyEnemyData& fish : MyData::myenemydatas()) {
            if (fish.bird && fish.atk <= stage.atkMax) {
                return true;
            }
        }
        return false;
    }

    // The suite owns the world and the resources: SetUpTestSuite makes them with new and
    // TearDownTestSuite deletes them.
    static inline engine::World* world = nullptr;
    static inline engine::Resources* resources = nullptr;
    static inline DataLoadResult positional;
    // Not owned here; it is what DataManager::Instance returned.
    static inline DataManager* named = nullptr;
    static inline int errorLines = 0;
    static inline int warningLines = 0;
};

// The line counts were taken during set-up, so a single warning from either reader fails this test
// even when both results are ok.
TEST_F(ShippedContent, LoadsThroughBothReadersWithoutAComplaint) {
    EXPECT_TRUE(positional.ok()) << positional.message();
    EXPECT_TRUE(named->loadResult().ok()) << named->loadResult().message();
    EXPECT_EQ(errorLines, 0);
    EXPECT_EQ(warningLines, 0);
}

// Rows are paired by index, so both readers must keep the file's order and skip the same lines.
// Each size is asserted first, because the loops index the named list up to the positional list's
// size.
TEST_F(ShippedContent, BothReadersAgreeOnTheSharedTables) {
    const auto& enemies = MyData::myenemydatas();
    ASSERT_EQ(named->list_Enemydata.size(), enemies.size());
    for (size_t i = 0; i < enemies.size(); ++i) {
        const EnemyData& n = named->list_Enemydata[i];
        SCOPED_TRACE("creature row " + std::to_string(i));
        EXPECT_EQ(n.EnemyID, enemies[i].id);
        EXPECT_EQ(n.ATK, enemies[i].atk);
        EXPECT_EQ(n.Name, enemies[i].name);
        EXPECT_EQ(n.Des, enemies[i].describe);
        EXPECT_EQ(n.FleepRatio, enemies[i].fleeRatio);
        EXPECT_EQ(n.Hp, enemies[i].maxHp);
        EXPECT_EQ(n.AtkRatio, enemies[i].attackRatio);
    }
    const auto& stages = MyData::myscenedatas();
    ASSERT_EQ(named->list_Scenedata.size(), stages.size());
    for (size_t i = 0; i < stages.size(); ++i) {
        const ScendData& n = named->list_Scenedata[i];
        SCOPED_TRACE("stage row " + std::to_string(i));
        EXPECT_EQ(n.SceneID, stages[i].id);
        EXPECT_EQ(n.ATKMax, stages[i].atkMax);
        EXPECT_EQ(n.Count, stages[i].count);
        EXPECT_EQ(n.AKRatio, stages[i].atkRatio);
        // The comparison allows for the rounding of a float, as each reader makes its own number
        // from the text.
        EXPECT_FLOAT_EQ(n.Dir, stages[i].dir);
        EXPECT_EQ(n.Blood, stages[i].Opendata);
        EXPECT_EQ(n.Sea, stages[i].Sea);
    }
    const auto& weapons = MyData::myweapondatas();
    ASSERT_EQ(named->list_WeaponData.size(), weapons.size());
    for (size_t i = 0; i < weapons.size(); ++i) {
        const WeaponData& n = named->list_WeaponData[i];
        SCOPED_TRACE("weapon row " + std::to_string(i));
        EXPECT_EQ(n.Id, weapons[i].id);
        EXPECT_EQ(n.Name, weapons[i].name);
        EXPECT_EQ(n.Bullet, weapons[i].bulletCount);
        EXPECT_FLOAT_EQ(static_cast<float>(n.Power), weapons[i].power);
        EXPECT_EQ(n.Money, weapons[i].money);
        EXPECT_EQ(n.Adget, weapons[i].Adget);
        // weaponType() gives an optional. Wrapping the named reader's value lets a type that the
        // positional reader cannot resolve show up as a mismatch, without reading an empty
        // optional.
        EXPECT_EQ(std::optional<WeaponType>(n.Type), weapons[i].weaponType());
    }
}

TEST_F(ShippedContent, CreaturesArePagedByIdWithoutGaps) {
    const auto& enemies = MyData::myenemydatas();
    ASSERT_GE(enemies.size(), 24u);
    std::set<std::string> templates;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const MyEnemyData& fish = enemies[i];
        SCOPED_TRACE(fish.englishName);
        // Creature ids start at 0 and equal the row index, so a row that is inserted, removed or
        // moved means renumbering those after it.
        EXPECT_EQ(fish.id, static_cast<int>(i));
        EXPECT_FALSE(fish.chineseName.empty());
        EXPECT_FALSE(fish.describe.empty());
        // The English name names a template file: plain letters, digits and spaces.
        EXPECT_FALSE(fish.englishName.empty());
        // all_of is true for an empty string, which is why emptiness is checked separately. The
        // lambda takes unsigned char because isalnum is undefined for negative values.
        EXPECT_TRUE(std::all_of(fish.englishName.begin(), fish.englishName.end(),
                                [](unsigned char c) { return std::isalnum(c) || c == ' '; }));
        EXPECT_TRUE(templates.insert(fish.englishName).second) << "two rows share a template";
        // The display name is the last backslash piece of the model folder name.
        EXPECT_EQ(fish.name.substr(fish.name.rfind('\\') + 1), fish.chineseName);
        EXPECT_GT(fish.maxHp, 0);
        EXPECT_GT(fish.money, 0);
        EXPECT_GT(fish.size, 0);
        EXPECT_GT(fish.speed, 0);
        EXPECT_GT(fish.modelsize, 0);
        EXPECT_GE(fish.atk, 1);
    }
    // Follows from ids without gaps that start at 0: 24 rows give a highest id of 23.
    EXPECT_EQ(MyData::EnemyMaxID(), MyData::EnemyMaxCount() - 1);
}

TEST_F(ShippedContent, StagesAreInOrderAndEveryStageCanSpawn) {
    const auto& table = MyData::myscenedatas();
    ASSERT_GE(table.size(), static_cast<size_t>(MyData::kStageBlock));
    // Taken before ids past the table are asked for further down, so the bounds there count the
    // shipped rows.
    const size_t tableRows = table.size();
    std::set<int> scenes;
    for (size_t i = 0; i < tableRows; ++i) {
        const MySceneData& stage = table[i];
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        // Unlike creature ids, stage ids start at 1: row 0 is stage 1.
        EXPECT_EQ(stage.id, static_cast<int>(i + 1)) << "stages are looked up by position";
        EXPECT_FALSE(stage.Sea.empty());
        EXPECT_GE(stage.Chapter, 1);
        EXPECT_GE(stage.pointIndex, 1);
        EXPECT_GT(stage.scorebasescale, 0);
        EXPECT_GE(stage.count, 1);
        // Generation caps the count at 15 and the distance at 80: a table value above would shrink later.
        EXPECT_LE(stage.count, 15);
        EXPECT_LE(stage.dir, 80);
        scenes.insert(stage.Scene);
        // Within a scene the stages only grow; a new scene may start lower, as the creatures'
        // health triples with it.
        if (i > 0 && stage.Scene == table[i - 1].Scene) {
            // Equal values are allowed, so a stage may raise just one of the three. The comparison
            // with all earlier stages below still demands that something differs.
            EXPECT_GE(stage.atkMax, table[i - 1].atkMax);
            EXPECT_GE(stage.count, table[i - 1].count);
            EXPECT_GE(stage.dir, table[i - 1].dir);
        }
        // Every stage is a setup of its own.
        for (size_t j = 0; j < i; ++j) {
            const MySceneData& other = table[j];
            // Six fields decide whether two stages are the same. Sea, Chapter and the trophy are
            // not among them, so two rows that differ only in those still count as a repeat.
            EXPECT_FALSE(other.atkMax == stage.atkMax && other.count == stage.count &&
                         other.dir == stage.dir && other.Scene == stage.Scene &&
                         other.pointIndex == stage.pointIndex && other.scorebasescale == stage.scorebasescale)
                << "the same as stage " << j + 1;
        }
    }
    // The set must match exactly: a fourth scene, or a scene left without stages, needs a change
    // here as well.
    EXPECT_EQ(scenes, (std::set<int>{1, 2, 3}));
    EXPECT_GT(table.back().atkMax, table.front().atkMax);
    EXPECT_GT(table.back().count, table.front().count);
    EXPECT_GT(table.back().dir, table.front().dir);
    // Stages made past the table must spawn too.
    for (int id = 1; id <= static_cast<int>(tableRows) + 3 * MyData::kStageBlock; ++id) {
        // Ids run from 1 through the table and three more blocks of kStageBlock stages. Past the
        // table a stage is still expected, never null, and the assertion guards the dereference
        // below.
        const MySceneData* stage = MyData::GetSceneDataByID(id);
        ASSERT_NE(stage, nullptr);
        EXPECT_TRUE(Admits(*stage)) << "stage " << id << " (atkMax " << stage->atkMax
                                    << ") admits no creature";
    }
}

TEST_F(ShippedContent, WeaponsServeTheShopAndTheFirstStart) {
    // Ids 1 and 1001 are fixed points: a gun and a kind of ammunition must exist under them,
    // whatever else the table holds.
    const MyWeaponData* firstGun = MyData::GetMyWeaponDataByID(1);
    ASSERT_NE(firstGun, nullptr);
    // An empty optional also differs from BULLET, so a type that cannot be resolved is caught by
    // the has_value check in the loop below.
    EXPECT_NE(firstGun->weaponType(), WeaponType::BULLET);
    const MyWeaponData* firstAmmo = MyData::GetMyWeaponDataByID(1001);
    ASSERT_NE(firstAmmo, nullptr);
    EXPECT_EQ(firstAmmo->weaponType(), WeaponType::BULLET);

    std::set<int> ids;
    std::set<WeaponType> gunTypes;
    for (const MyWeaponData& w : MyData::myweapondatas()) {
        SCOPED_TRACE(w.name);
        // Weapon ids only have to be unique; unlike creature and stage ids they may have gaps.
        EXPECT_TRUE(ids.insert(w.id).second) << "weapon id " << w.id << " repeats";
        // An assertion and not an expectation, because the type is dereferenced further down and
        // that is undefined for an empty optional.
        ASSERT_TRUE(w.weaponType().has_value()) << w.Type;
        EXPECT_FALSE(w.prefab_name.empty());
        EXPECT_GT(w.power, 0);
        EXPECT_GE(w.money, 0);
        if (w.weaponType() == WeaponType::BULLET) {
            // The id alone splits the table: 1001 and up is ammunition, anything lower is a gun. A
            // row of id 1000 with type BULLET would fail here.
            EXPECT_GE(w.id, 1001);
            EXPECT_GE(w.bulletCount, 0);
            EXPECT_LE(w.bulletCount, 11) << "ammunition bulletCount is a bullet mesh id";
        } else {
            EXPECT_LT(w.id, 1001);
            // For a gun bulletCount must be positive, while ammunition may have 0 because there
            // the number picks a mesh.
            EXPECT_GT(w.bulletCount, 0);
            gunTypes.insert(*w.weaponType());
            // The ad counter files every unlocked row that is not a sniper rifle with the ammunition.
            if (w.Adget > 0) {
                EXPECT_EQ(w.weaponType(), WeaponType::SR);
            }
        }
        // An Adget of 0 marks a weapon that is bought with money. The two first-start rows, 1 and
        // 1001, are the only ones of that kind that may be free.
        if (w.Adget == 0 && w.id != 1 && w.id != 1001) {
            EXPECT_GT(w.money, 0) << "a weapon bought with money needs a price";
        }
    }
    // Ammunition never enters this set, so the table needs at least one gun of each of these four
    // types and no gun of another type.
    EXPECT_EQ(gunTypes, (std::set<WeaponType>{WeaponType::Pistol, WeaponType::ShotGun, WeaponType::SMG,
                                              WeaponType::SR}));
}

TEST_F(ShippedContent, IdsReferencedAcrossTablesExist) {
    std::set<int> trophies;
    for (const TrophyData& trophy : named->list_TrophyData) {
        // Fills the set that the stage loop below looks ids up in, so this loop has to come first.
        EXPECT_TRUE(trophies.insert(trophy.Id).second);
        EXPECT_NE(trophy.Id, 0) << "trophy 0 means none";
        EXPECT_NE(MyData::GetEnemyDataByID(trophy.FishId), nullptr) << "trophy " << trophy.Id;
        EXPECT_GT(trophy.Time, 0);
    }
    for (const MySceneData& stage : MyData::myscenedatas()) {
        // A TrophyLevel of 0 means that the stage has no trophy, which is why no trophy row may
        // use 0 as its id.
        if (stage.TrophyLevel != 0) {
            EXPECT_TRUE(trophies.count(stage.TrophyLevel)) << "stage " << stage.id;
        }
    }
    // Without this an empty level asset would pass, since the loop below would check nothing.
    ASSERT_FALSE(named->levelData.levels.empty());
    for (const LevelEntry& level : named->levelData.levels) {
        // A level's id has to fall within the shipped stages, whose ids run from 1 to the number
        // of rows. The ids in enemyIDs are creature ids, where 0 is valid and means the first row.
        EXPECT_GE(level.levelID, 1);
        EXPECT_LE(level.levelID, static_cast<int>(MyData::myscenedatas().size()));
        for (int id : level.enemyIDs) {
            EXPECT_NE(MyData::GetEnemyDataByID(id), nullptr) << "level " << level.levelID;
        }
    }
}

TEST_F(ShippedContent, EveryInterfaceTextHasChineseAndEnglish) {
    std::set<std::string> ids;
    for (const LanguageData& row : named->list_LanguageData) {
        SCOPED_TRACE(row.Id);
        ids.insert(row.Id);
        EXPECT_FALSE(row.Chinese.empty());
        EXPECT_FALSE(row.English.empty());
    }
    // This direction catches a row that was removed or renumbered while code still asks for it. An
    // id newly used in code has to be added to the list above to be covered.
    for (const std::string& id : kTextIdsUsedByCode) {
        EXPECT_TRUE(ids.count(id)) << "text id " << id << " is looked up but has no row";
    }
}

TEST_F(ShippedContent, TheSdkFileHasEverySectionAndOnlyPlaceholders) {
    ConfigManager config(std::filesystem::path(REEF_ASSETS_DIR) / "StreamingAssets");
    LogCapture log;
    ASSERT_TRUE(config.load(ConfigManager::kFileName));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(config.adjust.Vaild);
    EXPECT_TRUE(config.ironsrc.Vaild);
    EXPECT_TRUE(config.max.Vaild);
    std::vector<std::string> identifiers{config.adjust.AppID, config.ironsrc.AppID, config.max.SdkKey,
                                         config.max.InterstitialAdUnitId, config.max.RewardedAdUnitId};
    for (const std::string& name : kAnalyticsEvents) {
        // An assertion, because at() on the next line throws when the key is absent. Tokens are
        // picked by the names in kAnalyticsEvents, so a new event must be listed there to have its
        // token checked.
        ASSERT_TRUE(config.adjust.events.count(name)) << "no token for event " << name;
        identifiers.push_back(config.adjust.events.at(name));
    }
    for (const std::string& id : identifiers) {
        // The mark may stand anywhere in the value, and a blank value fails too because the search
        // finds nothing.
        EXPECT_NE(id.find("PLACEHOLDER"), std::string::npos) << "the shipped file carries no real identifier";
    }
}

}  // namespace
}  // namespace reef
