// The fish bowl on the shipped page: its numbers, the waiting income on a
// fixed clock, the upgrades, the catches of a battle and how they come home,
// feeding and the sell screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "src/aquarium/BowlShell.h"
#include "src/aquarium/foodbasic.h"
#include "src/core/AudioManager.h"
#include "src/fishing/BowlRules.h"
#include "tests/src/aquarium/BowlFixture.h"

namespace reef::test {
namespace {

// Plays the fish bowl page against a save, a clock and a purse that each test sets by hand, then
// checks the labels, the saved fish and the fish swimming. Fish enter through Keep or through the
// bowl's capture and kill calls, wait until the page is shown, and then drop into the water.
// Income is worked out from the time between the saved stamp and the test clock, so tests move the
// clock and then run frames or show the page. Levels written straight into the save need a renew
// before the labels follow.
constexpr const char* kCard[] = {"left/card1/", "left/card2/", "left/card3/"};

class FishBowlTest : public BowlTest {
protected:
    // A sound the player hears now.
    bool Playing(AudioType sound) const {
        // Looks for the clip among the effect sources instead of asking for the last sound played.
        // Sources may have been destroyed, hence the alive check before each is read.
        AudioManager* audio = AudioManager::Instance();
        const auto clip = audio->getaudio(sound);
        return std::any_of(audio->effects.begin(), audio->effects.end(), [&clip](const auto& source) {
            return source.alive() && source->clip() == clip && source->isPlaying();
        });
    }
    // Stops what earlier steps started, so that Playing cannot be satisfied by a sound left over
    // from the previous case.
    void SilenceEffects() {
        for (const auto& source : AudioManager::Instance()->effects) {
            if (source.alive()) {
                source->Stop();
            }
        }
    }
    // Builds the path of a card's element. Index counts from 0 but the names count from 1: Card(1,
    // "lever") ends in left/card2/levelbg/lever2, and Card(2, "UsetMoney") in
    // left/card3/showlever3/UsetMoney3.
    std::string Card(int index, const std::string& inside) const {
        const int n = index + 1;
        if (inside == "UsetMoney") {
            return Page(std::string(kCard[index]) + "showlever" + std::to_string(n) + "/" + inside +
                        std::to_string(n));
        }
        return Page(std::string(kCard[index]) + (inside == "lever" ? "levelbg/" : "") + inside +
                    std::to_string(n));
    }
    // Moves the clock alone and runs no frames, so income changes only once the page next counts.
    // The cast cuts to whole seconds: 0.4 hours is 1440.
    void Hours(double hours) { clock->AdvanceSeconds(static_cast<int64_t>(hours * 3600)); }
    bool ShellOpen() const { return Find("BowlScene/shell")->GetComponent<BowlShell>()->open(); }
    int Popups() const {
        int shown = 0;
        // The pop-ups' layer stands above the home pages.
        engine::Transform* layer = bowl->getfishanm->transform()->parent();
        // Checks that the layer hangs beside the container of the home pages, so the count below
        // is taken on the pop-up layer and not inside the page.
        EXPECT_EQ(layer->parent(), bowl->transform()->parent()->parent());
        for (engine::Transform* child : layer->children()) {
            shown += child->gameObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(FishBowlTest, ThePageShowsTheRulesOfItsLevelsAndFish) {
    struct Case {
        const char* what;
        int l1, l2, l3;
        std::vector<int> fish;
        const char* capacity;
        const char* efficiency;
        const char* cap;
        const char* income;
        const char* button;
    } cases[] = {
        {"a new save",
         0,
         0,
         0,
         {},
         "鱼缸容量:0/5 条",
         "产出效率:100%",
         "收益上限:1000",
         "<color=#ABF359>收益</color>：1000/小时",
         "鱼缸(0/5)"},
        // A clownfish earns 22 an hour as base: 22 × 0.7 on top of the thousand.
        {"one clownfish",
         0,
         0,
         0,
         {0},
         "鱼缸容量:1/5 条",
         "产出效率:100%",
         "收益上限:1000",
         "<color=#ABF359>收益</color>：1028/小时",
         "鱼缸(1/5)"},
        {"levels 2, 5 and 30",
         2,
         5,
         30,
         {0, 0},
         "鱼缸容量:2/9 条",
         "产出效率:150%",
         "收益上限:31000",
         "<color=#ABF359>收益</color>：1084/小时",
         "鱼缸(2/9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keep appends to the save, so the fish of the previous case have to go first.
        Save().fishlist.clear();
        Keep(c.fish);
        Save().BowlLevel1 = c.l1;
        Save().BowlLevel2 = c.l2;
        Save().BowlLevel3 = c.l3;
        // Keep already renewed the page, but with the previous case's levels; the labels need a
        // second renew now that the levels are set.
        bowl->renew();
        // The expected numbers fit steps per level: 5 places plus 2 × 2 gives 9, 100% plus 5 × 10%
        // gives 150%, and 1000 plus 30 × 1000 gives 31000.
        EXPECT_EQ(TextAt(Card(0, "Data")), c.capacity);
        EXPECT_EQ(TextAt(Card(1, "Data")), c.efficiency);
        EXPECT_EQ(TextAt(Card(2, "Data")), c.cap);
        // Efficiency raises the fish's share and not the base thousand: one fish adds 28, so two
        // at 150% add 28 × 2 × 1.5 = 84, giving 1084.
        EXPECT_EQ(TextAt(Page("info/getmoney")), c.income);
        EXPECT_EQ(TextAt(Page("FishBowlManagerbut/FishBowlManagerText")), c.button);
        EXPECT_EQ(TextAt(Card(1, "lever")), "Lv" + std::to_string(c.l2));
        // The price is the current level times a thousand, so level 0 shows 0 and level 5 shows
        // 5000.
        EXPECT_EQ(TextAt(Card(1, "UsetMoney")), std::to_string(c.l2 * 1000));
        // A level at the top shows it is full instead of a price.
        EXPECT_EQ(Find(Page("left/card3/maxlever3"))->activeSelf(), c.l3 >= BowlRules::kMaxLevel);
        EXPECT_EQ(Find(Page("left/card3/showlever3"))->activeSelf(), c.l3 < BowlRules::kMaxLevel);
    }
}

TEST_F(FishBowlTest, IncomeWaitsWhileThePageIsAwayAndStopsAtTheCap) {
    Save().CumulativeMoney = 0;
    Save().lastgetmoney = clock->Now();
    ShowPage();
    EXPECT_EQ(TextAt(Page("collect/money")), "0");
    // Away (the game closed): nothing counts until the page is shown again.
    HidePage();
    Hours(0.4);
    // Frames run with the page hidden, to show that passing frames alone do not count the income.
    Frames(5);
    EXPECT_DOUBLE_EQ(Save().CumulativeMoney, 0);
    ShowPage();
    // An empty bowl earns a thousand an hour.
    EXPECT_NEAR(Save().CumulativeMoney, 400, 1e-6);
    EXPECT_EQ(TextAt(Page("collect/money")), "400");
    // Counting moves the stamp up to now; otherwise the same 0.4 hours would be paid again at the
    // next count.
    EXPECT_EQ(Save().lastgetmoney, clock->Now());
    Frames(60);
    EXPECT_FALSE(ShellOpen());
    // Half the cap opens the shell.
    Hours(0.1);
    Frames(60);
    // Here the page stays shown, so the frames do the counting: 400 and another 100 make 500,
    // exactly half of the 1000 cap.
    EXPECT_NEAR(Save().CumulativeMoney, 500, 1e-6);
    EXPECT_TRUE(ShellOpen());
    HidePage();
    Hours(30);
    ShowPage();
    // Thirty hours would bring 30000 on top of the 500, but a cap at level 0 holds it at 1000.
    EXPECT_DOUBLE_EQ(Save().CumulativeMoney, 1000);

    // Collecting pays the whole coins and closes the shell.
    const int money = Save().Money();
    bowl->opengetmoneypanel();
    Frames(15);
    EXPECT_FALSE(Save().dianjilingqu);
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/CumulativeMoneyPanel(Clone)/bg/content/getmoney"));
    EXPECT_EQ(Save().Money(), money + 1000);
    EXPECT_DOUBLE_EQ(Save().CumulativeMoney, 0);
    Frames(60);
    EXPECT_FALSE(ShellOpen());
}

TEST_F(FishBowlTest, AClockSetBackLowersTheWaitingIncomeButNeverBelowNothing) {
    Save().CumulativeMoney = 300;
    // Counted last an hour ahead of what the clock now says.
    engine::DateTime later = clock->Now();
    // An hour ahead counts as minus 1000 at the empty bowl's rate; 300 less 1000 would be -700,
    // which is held at 0.
    later.utc += std::chrono::hours(1);
    Save().lastgetmoney = later;
    const int money = Save().Money();
    ShowPage();
    EXPECT_DOUBLE_EQ(Save().CumulativeMoney, 0);
    EXPECT_EQ(TextAt(Page("collect/money")), "0");
    bowl->opengetmoneypanel();
    Frames(15);
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/CumulativeMoneyPanel(Clone)/bg/content/getmoney"));
    // Collecting from an empty shell neither pays nor takes coins.
    EXPECT_EQ(Save().Money(), money);
}

TEST_F(FishBowlTest, UpgradesChargeTheirPriceUpToLevelThirty) {
    struct Case {
        const char* what;
        int upgrade;
        int level;
        int money;
        int levelAfter;
        int moneyAfter;
        const char* tip;  // "" for none
        AudioType sound;
    } cases[] = {
        {"a first upgrade is free", 0, 0, 0, 1, 0, "", AudioType::点击升级鱼缸},
        {"three thousand for level 3", 0, 3, 5000, 4, 2000, "", AudioType::点击升级鱼缸},
        {"short of money", 1, 1, 500, 1, 500, "您的钱不够升级", AudioType::钱不够},
        {"already at the top", 2, 30, 40000, 30, 40000, "等级已满", AudioType::点击升级鱼缸},
        {"at the top without the money: the money is asked first", 2, 30, 100, 30, 100, "您的钱不够升级",
         AudioType::钱不够},
    };
    ShowPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Points at the three saved levels so that a case picks its own by index. The levels are
        // not reset between cases, which the decoration check after the loop depends on.
        int* levels[] = {&Save().BowlLevel1, &Save().BowlLevel2, &Save().BowlLevel3};
        *levels[c.upgrade] = c.level;
        Save().SetMoney(c.money);
        tips.clear();
        SilenceEffects();
        ASSERT_TRUE(Click(Card(c.upgrade, "update")));
        // The price comes from the level before the upgrade: from level 3 it is 3000, so 5000
        // coins become 2000 and the level 4.
        EXPECT_EQ(*levels[c.upgrade], c.levelAfter);
        EXPECT_EQ(Save().Money(), c.moneyAfter);
        // The whole list is compared, so a case without a tip also fails if one appears.
        EXPECT_EQ(tips, c.tip[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
        EXPECT_TRUE(Playing(c.sound));
    }
    // The capacity upgrade to level 4 grew the fourth group of decorations in.
    engine::GameObject* group = Find("BowlScene/scene_flower/group4");
    // The second case left the capacity level at 4 and the later cases touch the other two levels,
    // so group 4 is up and group 5 is not.
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_FALSE(Find("BowlScene/scene_flower/group5")->activeSelf());
}

TEST_F(FishBowlTest, AnUpgradePastTheLastDecorationGroupGrowsNothingNew) {
    ShowPage();
    const int groups = Find("BowlScene/scene_flower")->transform()->childCount();
    // Starting three levels above the number of groups, the upgrade has no group left to show. The
    // level must still rise by one and be paid for.
    Save().BowlLevel1 = groups + 3;
    Save().SetMoney(100000);
    engine::LogCapture logs;
    ASSERT_TRUE(Click(Card(0, "update")));
    EXPECT_EQ(Save().BowlLevel1, groups + 4);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(FishBowlTest, EveryEighthKillPutsAFishOfItsSpeciesIntoTheBowl) {
    // Seven kills only move the counter; no fish is saved yet.
    for (int i = 0; i < 7; ++i) {
        bowl->getfish(4);
    }
    EXPECT_TRUE(Save().fishlist.empty());
    EXPECT_EQ(Save().killfish, 7);
    // The eighth kill is of another species on purpose: the saved fish is a 6, so the species
    // comes from the kill that fills the count. The counter then starts again from 0.
    bowl->getfish(6);
    ASSERT_EQ(Save().fishlist.size(), 1u);
    EXPECT_EQ(Save().fishlist[0].fishid, 6);
    EXPECT_EQ(Save().killfish, 0);
    // Shown at once, whatever screen is up.
    Frames(2);
    EXPECT_EQ(Popups(), 1);
}

TEST_F(FishBowlTest, ACaptureIntoAFullBowlKeepsNothingButTheDeathStillCounts) {
    // Five fish fill a bowl at level 0, so the capture below finds no room.
    Keep({0, 1, 2, 3, 4});
    Save().killfish = 2;
    // The capture bullet: into the bowl, then the creature's death reports its kill.
    bowl->getfish_(9, true);
    // The refused capture leaves this kill to be counted as usual, taking the counter from 2 to 3.
    bowl->getfish(9);
    EXPECT_EQ(Save().fishlist.size(), 5u);
    EXPECT_EQ(Save().killfish, 3);
    EXPECT_EQ(tips, std::vector<std::string>{"鱼缸已满"});
    EXPECT_TRUE(bowl->showgetfishidlist2.empty());

    // With room, the capture's own kill is not counted twice.
    Save().fishlist.pop_back();
    bowl->getfish_(9, true);
    // This time the capture kept a fish, so the kill that follows it is swallowed and the counter
    // stays at 3.
    bowl->getfish(9);
    EXPECT_EQ(Save().fishlist.size(), 5u);
    EXPECT_EQ(Save().fishlist.back().fishid, 9);
    EXPECT_EQ(Save().killfish, 3);
}

TEST_F(FishBowlTest, CaughtFishArePresentedAtHomeThenDropInEachOnce) {
    // An old fish of a species that is caught again, then two catches of the battle.
    Keep({5});
    bowl->getfish_(3, true);
    bowl->getfish_(5, true);
    Frames(150);  // the battle's pop-ups come and go
    EXPECT_EQ(Popups(), 0);

    ShowPage();
    const std::string panel = "UICanvas/bg/PopPanel/ShowNewFishPanel(Clone)/bg/content/";
    // Showing the page opens the presentation by itself, and the value shown tells which catch is
    // up: species 3 first, then 5.
    ASSERT_EQ(TopName(), "ShowNewFishPanel(Clone)");
    EXPECT_EQ(TextAt(panel + "money"), "价值:" + std::to_string(MyData::GetEnemyDataByID(3)->money));
    Seconds(0.3);
    ASSERT_TRUE(Click(panel + "yes"));
    Seconds(0.3);
    ASSERT_EQ(TopName(), "ShowNewFishPanel(Clone)");
    EXPECT_EQ(TextAt(panel + "money"), "价值:" + std::to_string(MyData::GetEnemyDataByID(5)->money));
    // The first catch was left with yes and the second with close; either button moves the
    // presentation on.
    ASSERT_TRUE(Click(panel + "close"));
    Seconds(0.3);
    EXPECT_EQ(TopName(), "<none>");
    // They fall in one a second; the old fish that waited behind them comes in after.
    Seconds(3);
    std::vector<int> swimming = Swimming();
    // Old fish come in after the new ones, so the swimming order differs from the serial order and
    // is sorted before comparing.
    std::sort(swimming.begin(), swimming.end());
    EXPECT_EQ(swimming, (std::vector<int>{0, 1, 2}));

    // Shown again later, nothing is added twice.
    HidePage();
    ShowPage();
    // The waiting fish were used up the first time, so showing the page again finds none to add.
    EXPECT_EQ(Swimming().size(), 3u);
}

TEST_F(FishBowlTest, ASavedFishOfAnUnknownSpeciesStaysSavedAndHoldsNothingUp) {
    // Serials are 0, 1 and 2, so the unknown species holds serial 1 and is the one absent from the
    // water below.
    Keep({0, 999, 2});
    engine::LogCapture logs;
    ShowPage();
    std::vector<int> swimming = Swimming();
    std::sort(swimming.begin(), swimming.end());
    EXPECT_EQ(swimming, (std::vector<int>{0, 2}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "species 999"), 1);
    EXPECT_EQ(Save().fishlist.size(), 3u);
    // The queue must run empty: an entry for the unknown species left in it would keep waiting.
    EXPECT_TRUE(bowl->addnewfishlist.empty());
}

TEST_F(FishBowlTest, AReplayAfterAWinShowsEachCatchOnce) {
    bowl->getfish_(1, false);
    bowl->getfish_(2, false);
    Frames(150);
    bowl->winshowgetfish();
    Frames(2);
    // The replay staggers its pop-ups: one stands after two frames and the second has joined it
    // half a second later. Three seconds on, both are gone.
    EXPECT_EQ(Popups(), 1);
    Seconds(0.5);
    EXPECT_EQ(Popups(), 2);
    EXPECT_TRUE(bowl->showgetfishidlist.empty());
    Seconds(3);
    EXPECT_EQ(Popups(), 0);
}

TEST_F(FishBowlTest, ATapOnTheWaterDropsFoodThatAFishSwimsToAndEats) {
    Keep({0});
    ShowPage();
    ASSERT_TRUE(Click(Page("BgInput")));
    auto pellets = world->FindObjectsOfType<foodbasic>();
    ASSERT_EQ(pellets.size(), 1u);
    // The pellet is destroyed when eaten, so it is held by a Ref, which can still be asked whether
    // its object is alive.
    engine::Ref<foodbasic> pellet(pellets[0]);
    Seconds(1.1);
    ASSERT_TRUE(pellet.alive());
    // After 1.1 seconds pellet and fish have found each other: the pellet names its eater and the
    // fish has turned to it.
    EXPECT_EQ(pellet->eatfish.get(), bowl->fishlist[0].get());
    EXPECT_EQ(bowl->fishlist[0]->state, show_fish::fish_state::runToFood);
    // The limit of 600 frames makes the test fail instead of running forever if the fish does not
    // get there.
    for (int i = 0; i < 600 && pellet.alive(); ++i) {
        Frames(1);
    }
    EXPECT_FALSE(pellet.alive());
    EXPECT_EQ(Save().fishlist[0].hunger, show_fish::kHungerPerMeal);
    EXPECT_EQ(bowl->fishlist[0]->state, show_fish::fish_state::swim_);
}

TEST_F(FishBowlTest, SellingTwiceSellsTheTwoOldestOfThatSpecies) {
    // Species 5 gets serials 0, 2 and 3, and species 0 gets serial 1. Selling two of species 5
    // takes 0 and 2, leaving 1 and 3.
    Keep({5, 0, 5, 5});
    ShowPage();
    const int money = Save().Money();
    ASSERT_TRUE(Click(Page("FishBowlManagerbut")));
    Seconds(0.3);
    const std::string content = "UICanvas/bg/PopPanel/BowlController(Clone)/bg/content/";
    EXPECT_EQ(TextAt(content + "header/title"), "鱼缸(4/5)");
    engine::Transform* rows = Find(content + "list/viewport/content")->transform();
    // The template and one row per species, in the order they were first kept.
    ASSERT_EQ(rows->childCount(), 3);
    // Child 0 is the template, so the first species kept has child 1. The path is stored because
    // the same row is clicked again after each sale.
    const std::string angelfish = rows->GetChild(1)->gameObject()->path();
    EXPECT_EQ(rows->GetChild(1)->gameObject()->name(), "fish5");
    EXPECT_EQ(TextAt(angelfish + "/count"), "拥有X3");
    ASSERT_TRUE(Click(angelfish + "/shop"));
    ASSERT_TRUE(Click(angelfish + "/shop"));
    std::vector<int> kept;
    for (const SaveFishData& fish : Save().fishlist) {
        kept.push_back(fish.id);
    }
    EXPECT_EQ(kept, (std::vector<int>{1, 3}));
    EXPECT_EQ(Save().Money(), money + 2 * MyData::GetEnemyDataByID(5)->money);
    EXPECT_EQ(TextAt(angelfish + "/count"), "拥有X1");
    EXPECT_EQ(TextAt(content + "header/title"), "鱼缸(2/5)");
    std::vector<int> swimming = Swimming();
    std::sort(swimming.begin(), swimming.end());
    EXPECT_EQ(swimming, (std::vector<int>{1, 3}));
    // The last of a species takes its row with it.
    ASSERT_TRUE(Click(angelfish + "/shop"));
    // One frame lets the removed row leave its parent before counting; the template and the row
    // for species 0 remain.
    Frames(1);
    EXPECT_EQ(rows->childCount(), 2);
}

}  // namespace
}  // namespace reef::test
