// The world ranking and the player's profile, on their shipped templates: the
// place formula, the rows' texts, the count-up that saves a better place, and the
// name and flag that reach the home screen.
#include "SidePanelMenuFixture.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/save/SaveData2.h"
#include "src/ui/PlayerInfoPanel.h"
#include "src/ui/RankPanel.h"
#include "src/ui/RankScale.h"

namespace reef::test {
namespace {

// PlaceFor takes 15000 / totalRank as the stars one place costs and subtracts the rounded climb
// from totalRank. With 7500 places a place costs 2 stars, so 5 stars climb 2.5, rounded to 2: 7500
// - 2 = 7498. 15000 stars would give place 0, which is held at 1; a totalRank of zero or less
// comes back unchanged.
TEST(RankScaleTest, PlacesFollowStarsLinearlyAndRoundHalfToEven) {
    struct Case {
        int totalRank;
        int stars;
        int place;
    };
    const Case cases[] = {
        {160010, 30, 159690},                   // 30 / (15000 / 160010) = 320.02
        {160010, 15000, 1},                     // the best rival's stars: the top
        {1, 15000, 1},        {500, 99999, 1},  // past the top stays at the top
        {160010, 0, 160010},  {7500, 5, 7498},  // 2.5 places rounds to the even 2, not 3
        {7500, 7, 7496},                        // 3.5 rounds to 4
        {0, 12, 0},                             // no ranking: nothing to divide by
        {-3, 12, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceFor(c.totalRank, c.stars), c.place) << c.totalRank << " / " << c.stars;
    }
    // StarsOfRow goes the other way: the row, counted from the bottom, times 15000 / totalRank.
    // With 30000 places a row is worth half a star, so row 5 gives 2.5 and row 7 gives 3.5; the
    // pair tells rounding to even from rounding up, which would turn 2.5 into 3.
    EXPECT_EQ(StarsOfRow(30000, 5), 2);  // 2.5
    EXPECT_EQ(StarsOfRow(30000, 7), 4);  // 3.5
    EXPECT_EQ(StarsOfRow(0, 7), 0);
    // The gaps are uneven: 70 between places 1, 2 and 3, then 80 up to place 5, so one factor
    // times the place can't produce these values.
    EXPECT_EQ(OwnRowY(1), 700);
    EXPECT_EQ(OwnRowY(2), 630);
    EXPECT_EQ(OwnRowY(3), 560);
    EXPECT_EQ(OwnRowY(4), 480);
    EXPECT_EQ(OwnRowY(5), 400);
}

class RankPanelTest : public SidePanelMenuFixture {
protected:
    static constexpr const char* kOwn = "UICanvas/bg/PopPanel/RankPanel(Clone)/bg/content/board/MyRank";
    static constexpr const char* kList = "UICanvas/bg/PopPanel/RankPanel(Clone)/bg/content/board/list";

    // Rows shown by the list, bottom first, as (place text, star text).
    std::vector<std::pair<std::string, std::string>> Rows() {
        // Keeps the order of ShownItems, so front() is the lowest row and back() the highest; the
        // tests for both ends of the ranking rely on it.
        std::vector<std::pair<std::string, std::string>> out;
        auto* list = world.Find(kList)->GetComponent<engine::ListView>();
        for (engine::ListViewItem* row : list->ShownItems()) {
            auto* item = row->gameObject()->GetComponent<RankItem>();
            out.emplace_back(item->text_Rank->text(), item->text_Star->text());
        }
        return out;
    }
    RankItem* Own() { return world.Find(kOwn)->GetComponent<RankItem>(); }
    bool GainShown() { return Own()->image_Rank->activeSelf(); }
    // How far the list's row showing `place` sits from the player's own row, in screen units.
    float OwnRowOffsetFrom(const std::string& place) {
        // The two rows hang under different parents, so they are compared in screen space and not
        // by local position. A place that no shown row carries yields 1e9, which makes the
        // EXPECT_LT checks fail instead of passing by accident.
        auto* list = world.Find(kList)->GetComponent<engine::ListView>();
        auto* own = dynamic_cast<engine::RectTransform*>(world.Find(kOwn)->transform());
        for (engine::ListViewItem* row : list->ShownItems()) {
            if (row->gameObject()->GetComponent<RankItem>()->text_Rank->text() == place) {
                auto* rt = dynamic_cast<engine::RectTransform*>(row->transform());
                return std::abs(rt->screenRect().y - own->screenRect().y);
            }
        }
        return 1e9f;
    }
};

TEST_F(RankPanelTest, ANewSaveShowsTheBottomOfTheRankingAndNoGain) {
    SaveData& save = SaveData::Instance();
    const int total = save.totalRank;
    auto* panel = Open<RankPanel>(UIPanelType::RankPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(GainShown());
    EXPECT_EQ(TextAt(std::string(kOwn) + "/rank"), "NO." + std::to_string(save.NowRank()));
    EXPECT_EQ(TextAt(std::string(kOwn) + "/name"), save.PlayerName());
    // The place five rows above the bottom would be row -5: the list stops at its bottom row.
    const auto rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), std::make_pair("NO." + std::to_string(total), std::string("0")));
    EXPECT_LT(OwnRowOffsetFrom("NO." + std::to_string(save.NowRank())), 0.5f);
    const int nowRank = save.NowRank();
    Close(panel);
    Open<RankPanel>(UIPanelType::RankPanel);
    EXPECT_EQ(save.NowRank(), nowRank);
}

TEST_F(RankPanelTest, NewStarsCountUpToTheBetterPlaceAndSaveIt) {
    SaveData& save = SaveData::Instance();
    // Ten stages at three stars make 30 stars, which PlaceFor puts at 160010 - 320 = 159690. From
    // the saved 160005 that is a gain of 315, the figure expected in text_Up.
    save.totalRank = 160010;
    save.SetNowRank(160005);
    for (int stage = 1; stage <= 10; ++stage) {
        SaveData2::Instance().SetLevelStarCount(stage, 3);
    }
    auto* panel = Open<RankPanel>(UIPanelType::RankPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(GainShown());
    EXPECT_TRUE(panel->counting());
    EXPECT_EQ(save.NowRank(), 160005) << "saved only when the count ends";
    Frames(100);
    EXPECT_FALSE(panel->counting());
    EXPECT_EQ(save.NowRank(), 159690);
    EXPECT_EQ(save.lastTotalStar, 30);
    EXPECT_EQ(TextAt(std::string(kOwn) + "/rank"), "NO.159690");
    EXPECT_EQ(Own()->text_Up->text(), "+315");
    EXPECT_EQ(TextAt("Menu/rank"), "NO.159690");
    // The list has scrolled to the new place, under the player's own row.
    EXPECT_LT(OwnRowOffsetFrom("NO.159690"), 0.5f);
    // Nothing new the second time.
    Close(panel);
    Open<RankPanel>(UIPanelType::RankPanel);
    EXPECT_FALSE(GainShown());
    EXPECT_EQ(save.NowRank(), 159690);
}

TEST_F(RankPanelTest, TheTopRowIsFirstPlaceAndTheListStopsThere) {
    SaveData& save = SaveData::Instance();
    // A total of 1000 makes a place worth 15 stars. The 15000 stars would reach place 0, held at
    // 1, which equals the saved rank, so there is nothing to count. Rows run from 0 at NO.1000 to
    // 999 at NO.1, the last one the list may show.
    save.totalRank = 1000;
    save.SetNowRank(1);
    SaveData2::Instance().SetLevelStarCount(1, 15000);
    Open<RankPanel>(UIPanelType::RankPanel);
    const auto rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().first, "NO.1");
    EXPECT_EQ(rows.back().second, "14985");  // 15 per place: row 999
    EXPECT_LT(OwnRowOffsetFrom("NO.1"), 0.5f);
}

TEST_F(RankPanelTest, UnusableSaveValuesAreLoggedAndShowNothingWrong) {
    engine::LogCapture capture;
    SaveData& save = SaveData::Instance();
    // Zero places leave the scale without a divisor, so the panel has to open with an empty list
    // and no count. The capture is created before Open so that it catches the lines logged while
    // opening.
    save.totalRank = 0;
    save.SetCountry(99);
    auto* panel = Open<RankPanel>(UIPanelType::RankPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(panel->counting());
    EXPECT_FALSE(Own()->image_Country->enabled());
    EXPECT_TRUE(capture.Contains("totalRank is 0"));
    EXPECT_TRUE(capture.Contains("Country 99"));
}

TEST_F(RankPanelTest, TheTickFollowsTheCurveAndAFlatCurveNeverTicks) {
    auto* panel = Open<RankPanel>(UIPanelType::RankPanel);
    ASSERT_NE(panel, nullptr);
    struct Case {
        std::vector<glm::vec2> curve;
        int steps;
        bool ticked;
    };
    // Steps of 1/50 s: a pace of 1 ticks once 0.1 s have passed, a pace of 0 never.
    const Case cases[] = {
        {{{0, 1}, {5, 1}}, 6, true},
        {{{0, 1}, {5, 1}}, 4, false},
        {{{0, 0}, {5, 0}}, 50, false},
        {{}, 50, false},
    };
    for (const Case& c : cases) {
        panel->curve = c.curve;
        // Both timers are zeroed per case, or time left by the case before would bring the tick
        // forward. A zero in tempTime2 after a step is read as a tick, so it has to leave zero on
        // steps that don't tick, even at pace 0. Six steps make 0.12 s, past the 0.1 s limit, and
        // four make 0.08 s, short of it.
        panel->tempTime = panel->tempTime2 = 0;
        bool ticked = false;
        for (int i = 0; i < c.steps; ++i) {
            panel->UpdateListItem();
            ticked = ticked || panel->tempTime2 == 0;
        }
        EXPECT_EQ(ticked, c.ticked) << c.curve.size() << " keys, " << c.steps << " steps";
    }
}

class PlayerInfoPanelTest : public SidePanelMenuFixture {
protected:
    static constexpr const char* kContent = "UICanvas/bg/PopPanel/PlayerInfoPanel(Clone)/bg/content";
    std::string Path(const std::string& rest) { return std::string(kContent) + "/" + rest; }
    engine::InputField* Field() {
        return world.Find(Path("nameInputField"))->GetComponent<engine::InputField>();
    }
    // The flag button the selection frame sits on.
    std::string Marked(PlayerInfoPanel* panel) { return panel->tr_Selected->parent()->gameObject()->name(); }
};

TEST_F(PlayerInfoPanelTest, ConfirmingStoresTheNameAndFlagAndTheHomeScreenShowsThem) {
    SaveData::Instance().SetCountry(1);
    auto* panel = Open<PlayerInfoPanel>(UIPanelType::PlayerInfoPanel);
    ASSERT_NE(panel, nullptr);
    // One button per flag after the inactive template, each showing its flag.
    engine::Transform* flags = world.Find(Path("countryContent"))->transform();
    // Five children are the template plus four flags, indexes 0 to 3; index 2 shows flag/c and
    // index 3 flag/d.
    ASSERT_EQ(flags->childCount(), 5);
    EXPECT_EQ(world.Find(Path("countryContent/2/flag"))->GetComponent<engine::Image>()->sprite, "flag/c");
    EXPECT_EQ(Marked(panel), "1");
    EXPECT_EQ(Field()->text(), SaveData::Instance().PlayerName());

    ASSERT_TRUE(Click(Path("countryContent/3")));
    EXPECT_EQ(Marked(panel), "3");
    // The click focuses the field, which gives TypeText its target; clearing it keeps the typed
    // name from being joined to the old one.
    ASSERT_TRUE(Click(Path("nameInputField")));
    Field()->SetTextWithoutNotify("");
    world.Service<engine::UiSystem>().TypeText("深海猎人");
    ASSERT_TRUE(Click(Path("btn_OK")));
    EXPECT_EQ(SaveData::Instance().PlayerName(), "深海猎人");
    EXPECT_EQ(SaveData::Instance().Country(), 3);
    EXPECT_EQ(TextAt("Menu/name"), "深海猎人");
    EXPECT_EQ(world.Find("Menu/flag")->GetComponent<engine::Image>()->sprite, "flag/d");
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
}

TEST_F(PlayerInfoPanelTest, ConfirmingUntouchedKeepsTheFlagAndAnEmptyNameIsSaved) {
    SaveData::Instance().SetCountry(2);
    Open<PlayerInfoPanel>(UIPanelType::PlayerInfoPanel);
    // An empty text is a valid name here: confirming stores it as it is, with no fallback to the
    // former name. The flag stays 2 because no other button was clicked.
    Field()->SetTextWithoutNotify("");
    ASSERT_TRUE(Click(Path("btn_OK")));
    EXPECT_EQ(SaveData::Instance().Country(), 2);
    EXPECT_EQ(SaveData::Instance().PlayerName(), "");
}

TEST_F(PlayerInfoPanelTest, ClosingWithoutConfirmingKeepsWhatWasSaved) {
    const std::string saved = SaveData::Instance().PlayerName();
    auto* panel = Open<PlayerInfoPanel>(UIPanelType::PlayerInfoPanel);
    ASSERT_TRUE(Click(Path("countryContent/3")));
    Field()->SetTextWithoutNotify("abandoned");
    ASSERT_TRUE(Click(Path("btn_Close")));
    Frames(20);
    EXPECT_EQ(SaveData::Instance().PlayerName(), saved);
    EXPECT_EQ(SaveData::Instance().Country(), 0);
    // Opened again, it shows the saved values, not the abandoned ones.
    Open<PlayerInfoPanel>(UIPanelType::PlayerInfoPanel);
    EXPECT_EQ(Field()->text(), saved);
    // Read through the pointer of the first opening, so the test relies on the closed panel being
    // kept and shown again. After the click on flag 3, temp has to be back at the saved country,
    // 0.
    EXPECT_EQ(panel->temp, 0);
    EXPECT_EQ(Marked(panel), "0");
}

}  // namespace
}  // namespace reef::test
