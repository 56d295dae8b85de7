/*
 * Checks that text ids and Chinese names turn into text of the right language, and that registered
 * labels are retranslated. The first groups pass small in-memory tables to static DataManager
 * look-ups, so they need no world or files. FollowsThePlayersLanguage goes through the DataManager
 * singleton, with fixture data and a language source of its own. The LanguageManager tests
 * register fake labels, replace the text look-up and call RenewAllTex. Look-ups and sources
 * installed here outlive a single test, so they must be taken out before the objects they capture
 * die.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "src/data/DataManager.h"
#include "src/data/Language.h"
#include "src/data/LanguageManager.h"

namespace reef {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Each text is the tag of its own column, so a failed comparison shows which column was picked
// instead.
LanguageData EveryColumn(const std::string& id) {
    LanguageData row;
    row.Id = id;
    row.English = "en";
    row.Germany = "de";
    row.Korean = "ko";
    row.Chinese = "zh";
    row.Japanese = "ja";
    row.Arabic = "ar";
    row.Portugal = "pt";
    row.Russian = "ru";
    return row;
}

struct LanguageCase {
    int language;
    const char* column;
};

class LanguageToColumn : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageToColumn, PicksTheColumn) {
    std::vector<LanguageData> table{EveryColumn("a"), EveryColumn("b")};
    EXPECT_EQ(DataManager::LocalTextFrom(table, "b", GetParam().language), GetParam().column);
}

// Numbers without a column of their own (41, 14, 42, -3) fall back to English, while 6 and 40
// share the Chinese one.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageToColumn,
                         testing::Values(LanguageCase{6, "zh"},    // Chinese
                                         LanguageCase{40, "zh"},   // Chinese (Simplified)
                                         LanguageCase{41, "en"},   // Chinese (Traditional) has no column
                                         LanguageCase{10, "en"},   // English
                                         LanguageCase{14, "en"},   // French
                                         LanguageCase{1, "ar"},    // Arabic
                                         LanguageCase{15, "de"},   // German
                                         LanguageCase{22, "ja"},   // Japanese
                                         LanguageCase{23, "ko"},   // Korean
                                         LanguageCase{28, "pt"},   // Portuguese
                                         LanguageCase{30, "ru"},   // Russian
                                         LanguageCase{42, "en"},   // unknown
                                         LanguageCase{-3, "en"}),  // not a language at all
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique. So -3 becomes "minus3_to_en", and the
                             // number keeps "6_to_zh" apart from "40_to_zh".
                             const int language = info.param.language;
                             return (language < 0 ? "minus" + std::to_string(-language)
                                                  : std::to_string(language)) +
                                    "_to_" + info.param.column;
                         });

// The second look-up asks in another language, so the single warning belongs to the id and not to
// the pair of id and language.
TEST(LocalText, AnIdWithoutARowShowsItselfAndIsLoggedOnce) {
    std::vector<LanguageData> table{EveryColumn("1001")};
    LogCapture log;
    EXPECT_EQ(DataManager::LocalTextFrom(table, "no-such-text", 10), "no-such-text");
    EXPECT_EQ(DataManager::LocalTextFrom(table, "no-such-text", 6), "no-such-text");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no-such-text"), 1);
}

// With no rows at all the id is not shown, unlike an id that is missing from a filled table.
TEST(LocalText, AnEmptyTableGivesEmptyText) {
    EXPECT_EQ(DataManager::LocalTextFrom({}, "1047", 10), "");
}

// The trailing space makes this a different id: nothing is trimmed, and the text that comes back
// still has the space.
TEST(LocalText, IdsMatchExactly) {
    std::vector<LanguageData> table{EveryColumn("1047")};
    LogCapture log;
    EXPECT_EQ(DataManager::LocalTextFrom(table, "1047 ", 10), "1047 ");
}

// Names the tables and the game hold in Chinese: the row whose Chinese text it is, the name
// itself when no row has it (a gun a table adds later still shows), and a number put in.
TEST(LocalName, ByItsChineseTextOrItself) {
    LanguageData gun = EveryColumn("4001");
    gun.Chinese = "潜猎者";
    gun.English = "Stalker";
    // An empty translation counts as none: the row is found for 浪涌, but its empty English text
    // gives way to the Chinese name.
    LanguageData untranslated = EveryColumn("4002");
    untranslated.Chinese = "浪涌";
    untranslated.English = "";
    const std::vector<LanguageData> table{gun, untranslated};
    struct Case {
        const char* name;
        int language;
        const char* shown;
    };
    for (const Case c : {Case{"潜猎者", 10, "Stalker"}, Case{"潜猎者", 6, "潜猎者"},
                         Case{"利维坦", 10, "利维坦"}, Case{"浪涌", 10, "浪涌"}, Case{"", 10, ""}}) {
        EXPECT_EQ(DataManager::LocalNameFrom(table, c.name, c.language), c.shown)
            << c.name << " " << c.language;
    }
}

// GetLocalText follows the player's language as its source reports it.
TEST(LocalText, FollowsThePlayersLanguage) {
    engine::World world;
    engine::Resources resources(world, {REEF_DATA_FIXTURES "/named-good"});
    world.SetResources(&resources);
    int language = 6;
    // Captured by reference, so assigning to the variable acts as the player changing the setting
    // between two look-ups.
    SetPlayerLanguageSource([&language] { return language; });
    DataManager* manager = DataManager::Instance();
    EXPECT_EQ(manager->GetLocalText("1047"), "金币不足");
    language = 10;
    EXPECT_EQ(manager->GetLocalText("1047"), "Not enough coins");
    // The source refers to a local variable and must be gone before that goes out of scope. The
    // variable holds 10 by now, so the 6 below can't come from it.
    SetPlayerLanguageSource(nullptr);
    EXPECT_EQ(PlayerLanguage(), 6) << "without a source a new record's language is assumed";
}

// Stands in for a label on screen. It keeps the last text and counts the calls, so a second call
// with the same text still shows.
class FakeLabel : public engine::Component, public ILocalisedLabel {
public:
    void SetLocalisedText(const std::string& text) override {
        shown = text;
        ++sets;
    }
    std::string shown;
    int sets = 0;
};

// The manager is one instance for the whole process, so its list is emptied before and after each
// test. Its running index is not reset, which is why the tests compare numbers with the first one
// they were given.
class LanguageManagerTest : public testing::Test {
protected:
    void SetUp() override {
        manager.texlist.clear();
        // The look-up reads prefix at each call, so changing prefix plays the part of a language
        // change.
        manager.SetTextLookup([this](std::string_view id) { return prefix + std::string(id); });
    }
    void TearDown() override {
        manager.texlist.clear();
        // The look-up captured this fixture, which is destroyed right after the test.
        manager.SetTextLookup(nullptr);
    }

    // The world's game object owns the label; the pointer is good only until that object is
    // destroyed.
    FakeLabel* MakeLabel(const std::string& name) {
        return world.CreateGameObject(name)->AddComponent<FakeLabel>();
    }

    engine::World world;
    LanguageManager& manager = LanguageManager::Instance();
    std::string prefix = "zh:";
};

TEST_F(LanguageManagerTest, RegistersUnderRunningNumbersAndRetranslates) {
    FakeLabel* play = MakeLabel("play");
    FakeLabel* close = MakeLabel("close");
    const int first = manager.addtex(play, "1001");
    EXPECT_EQ(manager.addtex(close, "1014"), first + 1);
    // index is the number the next label will get.
    EXPECT_EQ(manager.index, first + 2);

    prefix = "en:";
    LogCapture log;
    manager.RenewAllTex();
    EXPECT_EQ(play->shown, "en:1001");
    EXPECT_EQ(close->shown, "en:1014");
    EXPECT_TRUE(log.Contains(std::to_string(first)));
}

TEST_F(LanguageManagerTest, ADestroyedLabelIsDroppedAndNeverTouchedAgain) {
    FakeLabel* kept = MakeLabel("kept");
    FakeLabel* gone = MakeLabel("gone");
    manager.addtex(kept, "1001");
    const int goneNumber = manager.addtex(gone, "1002");
    // From here on gone dangles, so the checks below use only its number.
    world.DestroyImmediate(gone->gameObject());

    manager.RenewAllTex();
    EXPECT_EQ(manager.texlist.count(goneNumber), 0u);
    // DeleteList names what the latest pass dropped. The second pass finds nothing dead and leaves
    // it empty.
    EXPECT_EQ(manager.DeleteList, std::vector<int>{goneNumber});
    EXPECT_EQ(manager.texlist.size(), 1u);
    // One call after one pass: registering a label does not set its text by itself.
    EXPECT_EQ(kept->sets, 1);

    manager.RenewAllTex();
    EXPECT_TRUE(manager.DeleteList.empty());
    EXPECT_EQ(kept->sets, 2);
}

}  // namespace
}  // namespace reef
