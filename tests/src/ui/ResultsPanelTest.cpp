// The stage results: the won and lost panels pushed over a bare battle panel,
// with the shipped tables and templates, clicked by widget name; the coin
// burst and the star flight on small documents of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/core/EventCenter.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/game/IPlayerWeapon.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/ui/AddMoneyTween.h"
#include "src/ui/FailPanel.h"
#include "src/ui/StagePanel.h"
#include "src/ui/StarCollectionMove.h"
#include "src/ui/SuccessPanel.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "tests/support/FakeWeapon.h"
#include "tests/support/PopPanelCanvas.h"
#include "tests/support/RecordingPorts.h"

namespace reef::test {
namespace {

constexpr const char* kSuccess = "UICanvas/bg/PopPanel/SuccessPanel(Clone)/bg/content/";
constexpr const char* kFail = "UICanvas/bg/PopPanel/FailPanel(Clone)/bg/content/";

// Gives a test a fresh world, headless driver and set of tables. Win and Lose write a battle's
// outcome into the GameManager and push the panels through the UIManager; the tests then advance
// frames, click widgets by path and read money, save data and texts.
class ResultsPanelTest : public testing::Test {
protected:
    void SetUp() override {
        engine::log::SetPrinting(false);
        EventCenter::Reset();
        SaveData::GetDefaultSaveData();
        world = std::make_unique<engine::World>();
        engine::RegisterUiTypes(world->registry());
        RegisterGameTypes(world->registry());
        world->registry().Add<FakeWeapon>("FakeWeapon");
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<std::filesystem::path>{std::filesystem::path(REEF_TEST_FIXTURES) / "results",
                                                       REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
        world->SetResources(resources.get());
        MyData::Unload();
        ASSERT_TRUE(MyData::InitMyData(*resources).ok());
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        driver->clickWidget = engine::ClickWidget;
        world->Service<engine::UiSystem>();
        world->Service<engine::Tweens>();
        BuildCanvas();
        world->Service<Ports>().Install<IStagePanel>(&reload);

        gm = GameManager::Instance();
        waves = world->CreateGameObject("WaveManager")->AddComponent<WaveManager>();
        engine::GameObject* weaponObject = world->CreateGameObject("Weapon");
        weapon = weaponObject->AddComponent<FakeWeapon>();
        weapon->SetWeapon(1, *MyData::GetMyWeaponDataByID(1));
        gm->nowWeapon = engine::Ref<IPlayerWeapon>(weapon);
        // A stage panel that is never woken: only its free-weapon offer is read.
        engine::GameObject* stageObject = world->CreateGameObject("StagePanel");
        // Switched off before the component is added, since adding it to an active object would
        // wake it.
        stageObject->SetActive(false);
        StagePanel::Instance = stageObject->AddComponent<StagePanel>();
        Frames(1);
    }
    void TearDown() override {
        // The static Instance is cleared while the world that owns the panel still lives, and the
        // driver goes before the world it refers to. Tables, save data and events are
        // process-wide, so they are reset as well, or the next test would start with this one's
        // values.
        StagePanel::Instance.reset();
        driver.reset();
        world.reset();
        MyData::Unload();
        SaveData::ResetInstance();
        EventCenter::Reset();
        engine::log::SetPrinting(true);
    }

    void BuildCanvas() { BuildPopPanelCanvas(*world); }
    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }
    // Assumes 50 frames a second. Adding 0.5 before the cast rounds to the nearest frame: 4.4 s is
    // 220 frames even if the product were to fall just under it.
    void Seconds(double s) { Frames(static_cast<int>(s * 50 + 0.5)); }
    bool Click(const std::string& path) { return engine::ClickWidget(*world, path); }
    // By path from a root object, inactive objects included.
    engine::GameObject* Find(const std::string& path) {
        // The first part names the root and the remainder is looked up from its transform:
        // Menu/icon gives the root Menu and the child path icon. A path without a slash returns
        // the root itself, and a miss at either step returns null.
        const size_t slash = path.find('/');
        engine::GameObject* root = world->Find(path.substr(0, slash));
        if (root == nullptr || slash == std::string::npos) {
            return root;
        }
        engine::Transform* tr = root->transform()->Find(path.substr(slash + 1));
        return tr != nullptr ? tr->gameObject() : nullptr;
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* text = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    std::string TopName() {
        UIBase* top = UIManager::Instance()->Top();
        return top != nullptr ? top->gameObject()->name() : "<none>";
    }

    // A won battle of `level` with `score` against the goal `goal`, results pushed over the battle panel.
    void Win(int level, int score, int goal, bool trophy = false) {
        // The outcome is set before the pushes, as the results panel works from it when it opens.
        // nowStar is 3 whatever the score, so the stars shown and the rating stored can be told
        // apart. The battle panel goes first, leaving the results on top of the stack.
        gm->nowLevel = level;
        gm->nowScore = score;
        gm->nowStar = 3;
        gm->SetGetTrophy(trophy);
        gm->gameState = GameState::Success;
        waves->sumAttack = goal;
        UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
        UIManager::Instance()->PushPanel(UIPanelType::SuccessPanel);
        Frames(1);
    }
    // Until the star sequence has shown the collect button.
    void StarsShown() { Seconds(1.6); }
    // The last battle lost for want of bullets.
    void Lose(int level) {
        gm->nowLevel = level;
        gm->SetBulletNumber(0);
        gm->gameState = GameState::Fail;
        UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
        UIManager::Instance()->PushPanel(UIPanelType::FailPanel);
        Frames(1);
    }
    // The rewarded ad asked for last plays to its end.
    void AdWatched() { gm->RewardADCallbake(); }
    int Money() { return SaveData::Instance().Money(); }
    int StoredStars(int level) {
        // -1 means that no rating was stored for the level, which keeps it apart from a stored
        // rating of 0.
        const auto& stars = SaveData2::Instance().List_LevelStarCount();
        auto it = stars.find(level);
        return it != stars.end() ? it->second : -1;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::HeadlessDriver> driver;
    RecordingStagePanel reload;
    GameManager* gm = nullptr;
    WaveManager* waves = nullptr;
    FakeWeapon* weapon = nullptr;
};

// --- rating ---

TEST(SuccessPanelRating, StarsFollowTheBattleMarksWithBoundsInTheHigherBand) {
    struct Case {
        int score, goal, stars;
    } cases[] = {
        {0, 100, 0},
        {39, 100, 0},
        {40, 100, 1},
        {59, 100, 1},
        {60, 100, 2},
        {79, 100, 2},
        {80, 100, 3},
        {150, 100, 3},
        {400, 1000, 1},
        {600, 1000, 2},
        {800, 1000, 3},
        {2, 5, 1},
        {3, 5, 2},
        {4, 5, 3},
        // The third mark of 314 is 250, under 80 %: a win the battle showed with three stars
        // (the bar past 250) is stored with three.
        {251, 314, 3},
        {249, 314, 2},
        // Marks in whole points for a small goal (10, 16, 21 of 26).
        {21, 26, 3},
        {20, 26, 2},
        // No goal to measure against: the stage rates 0 rather than dividing by zero.
        {0, 0, 0},
        {500, 0, 0},
        {500, -10, 0},
    };
    // The edges belong to the higher band: 40, 60 and 80 of 100 give one, two and three stars. A
    // plain percentage isn't enough, as the marks are whole points: 251 of 314 is 79.9 % and still
    // rates three, while 80 % of 26 is 20.8, so 21 passes and 20 doesn't. A goal of zero or less
    // is caught before the division.
    for (const Case& c : cases) {
        EXPECT_EQ(SuccessPanel::StarsForScore(c.score, c.goal), c.stars) << c.score << " of " << c.goal;
    }
}

TEST_F(ResultsPanelTest, StoredRatingFollowsTheRatioWhileTheBattlesStarsAreShown) {
    struct Case {
        int score, goal, stored;
    } cases[] = {{90, 100, 3}, {39, 100, 0}, {50, 0, 0}, {65, 100, 2}};
    // The rounds share stage 7, so each writes over the rating of the one before: 3, 0, 0, then 2.
    // The reward text is the score itself, so the round with no goal still offers 50 coins though
    // it rates 0.
    for (const Case& c : cases) {
        Win(7, c.score, c.goal);
        StarsShown();
        EXPECT_EQ(StoredStars(7), c.stored) << c.score << " of " << c.goal;
        // The panel shows the battle's three stars whatever was stored.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(
                Find(std::string(kSuccess) + "stars/slot" + std::to_string(i) + "/star")->activeSelf());
        }
        EXPECT_EQ(TextAt(std::string(kSuccess) + "reward/money"), std::to_string(c.score));
        ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Get"));
        Frames(2);
    }
    // A later, lower rating replaces the stored one.
    EXPECT_EQ(StoredStars(7), 2);
}

// Win has already run a frame when nowStar drops to 0, so the panel must have taken the star count
// at opening. Reading it again from the GameManager during the sequence would show no stars.
TEST_F(ResultsPanelTest, StarsShownAreTheBattlesEvenWhenTheNextStageLoadsUnderThePanel) {
    Win(2, 100, 100);
    // Opening the panel moves the stage list on; the next stage's scene brings a fresh game
    // manager with no stars before the star sequence gets to them.
    gm->nowStar = 0;
    StarsShown();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Find(std::string(kSuccess) + "stars/slot" + std::to_string(i) + "/star")->activeSelf())
            << "star " << i;
    }
}

TEST_F(ResultsPanelTest, CollectButtonAppearsOnlyAfterTheStars) {
    Win(3, 100, 100);
    EXPECT_FALSE(Find(std::string(kSuccess) + "btn_Get")->activeSelf());
    EXPECT_FALSE(Find(std::string(kSuccess) + "stars/slot0/star")->activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(Find(std::string(kSuccess) + "stars/slot0/star")->activeSelf());
    EXPECT_FALSE(Find(std::string(kSuccess) + "stars/slot2/star")->activeSelf());
    EXPECT_FALSE(Find(std::string(kSuccess) + "btn_Get")->activeSelf());
    Seconds(1.1);
    EXPECT_TRUE(Find(std::string(kSuccess) + "btn_Get")->activeSelf());
}

// --- paying the reward ---

TEST_F(ResultsPanelTest, CollectPaysOnceAndReturnsToTheMenu) {
    Win(3, 120, 100);
    StarsShown();
    const int before = Money();
    ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Get"));
    EXPECT_EQ(Money(), before + 120);
    EXPECT_EQ(gm->gameState, GameState::Menu);
    EXPECT_EQ(TopName(), "<none>") << "both the results and the battle panel close";

    // These clicks may find no widget, so their results aren't asserted. With the late ad callback
    // and a further second they cover the ways a second payment could come in.
    Click(std::string(kSuccess) + "btn_Get");
    Click(std::string(kSuccess) + "btn_Double");
    AdWatched();
    Frames(50);
    EXPECT_EQ(Money(), before + 120);
}

TEST_F(ResultsPanelTest, TripleRewardPaysThreeTimesOnceEvenWithATapBeforeItCloses) {
    Win(3, 120, 100);
    StarsShown();
    const int before = Money();
    // The ad's reward is three times the score, 3 * 120 = 360, and is paid by the callback that
    // AdWatched fires, so the click itself leaves the balance alone.
    ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Double"));
    EXPECT_EQ(Money(), before) << "nothing is paid before the ad has been watched";
    AdWatched();
    EXPECT_EQ(Money(), before + 360);
    EXPECT_EQ(TopName(), "SuccessPanel(Clone)") << "the panel closes half a second later";

    // A tap in that half second, and the same ad's reward delivered twice, pay nothing more.
    Frames(5);
    // The button still takes the click while the panel waits to close, so the panel's own record
    // of having paid has to refuse it, not a missing widget. The second ad callback has to meet
    // the same refusal.
    ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Get"));
    AdWatched();
    EXPECT_EQ(Money(), before + 360);

    Seconds(0.5);
    EXPECT_EQ(TopName(), "<none>");
    EXPECT_EQ(gm->gameState, GameState::Menu);
    EXPECT_EQ(Money(), before + 360);
}

TEST_F(ResultsPanelTest, TripleRewardWithoutAnAdLeavesCollectWorking) {
    Win(3, 120, 100);
    StarsShown();
    const int before = Money();
    ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Double"));  // no ad manager: no ad shows
    // No callback comes here. A panel that marked the reward as taken at the click, and not when
    // it pays, would block the plain collect below.
    Seconds(1);
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(TopName(), "SuccessPanel(Clone)");
    ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Get"));
    EXPECT_EQ(Money(), before + 120);
}

TEST_F(ResultsPanelTest, EveryWinPaysAgain) {
    const int before = Money();
    // What stops a second payment holds for one opening of the panel, so it has to be cleared when
    // the panel is pushed again, even for the same stage and score.
    for (int i = 0; i < 2; ++i) {
        Win(3, 100, 100);
        StarsShown();
        ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Get")) << "win " << i;
        Frames(2);
    }
    EXPECT_EQ(Money(), before + 200);
}

// --- progress and trophy ---

TEST_F(ResultsPanelTest, ProgressOnlyGrowsAndTheRatingPromptCountsNewStages) {
    const int rateLevel = MyData::GetSceneDataByID(1)->RateLevel;
    ASSERT_GT(rateLevel, 1);
    struct Case {
        const char* name;
        int completeBefore, level, evaluateBefore;
        bool rated;
        int completeAfter, evaluateAfter;
    } cases[] = {
        {"new stage below the rating level", rateLevel - 2, rateLevel - 1, 0, false, rateLevel - 1, 0},
        {"new stage at the rating level", rateLevel - 1, rateLevel, 0, false, rateLevel, 1},
        {"counter wraps after 3", rateLevel, rateLevel + 1, 3, false, rateLevel + 1, 0},
        {"already rated", rateLevel, rateLevel + 1, 1, true, rateLevel + 1, 1},
        {"replaying an old stage", rateLevel + 5, 2, 2, false, rateLevel + 5, 2},
        {"replaying the last stage", rateLevel + 5, rateLevel + 5, 2, false, rateLevel + 5, 2},
    };
    // Progress and prompt counter change as the panel opens, so both are checked ahead of the
    // collect click. The counter moves when the stage is new, at or past rateLevel, and the game
    // isn't rated; it runs up to 3 and then back to 0. A replay leaves both alone, so winning
    // stage 2 can't pull progress back from rateLevel + 5.
    for (const Case& c : cases) {
        SaveData& save = SaveData::Instance();
        save.CompleteLevel = c.completeBefore;
        save.showEvaluatenum = c.evaluateBefore;
        save.RatedGame = c.rated;
        Win(c.level, 100, 100);
        EXPECT_EQ(save.CompleteLevel, c.completeAfter) << c.name;
        EXPECT_EQ(save.showEvaluatenum, c.evaluateAfter) << c.name;
        StarsShown();
        ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Get")) << c.name;
        Frames(2);
    }
}

TEST_F(ResultsPanelTest, TrophyIsRecordedOnlyWhenWonInThisBattle) {
    int trophyStage = 0;
    // Takes the first stage whose row names a trophy; a missing row counts as having none.
    // Searching the table keeps the test valid when trophies move to other stages among the first
    // 60.
    for (int id = 1; id <= 60 && trophyStage == 0; ++id) {
        const MySceneData* row = MyData::GetSceneDataByID(id);
        trophyStage = row != nullptr && row->TrophyLevel != 0 ? id : 0;
    }
    ASSERT_NE(trophyStage, 0);
    const int trophy = MyData::GetSceneDataByID(trophyStage)->TrophyLevel;
    auto badgeAlpha = [&] {
        return Find(std::string(kSuccess) + "trophy")->GetComponent<engine::RawImage>()->alpha();
    };

    const int trophyMoney = TrophyData::MoneyOf(DataManager::Instance()->list_TrophyData, trophy);
    ASSERT_GT(trophyMoney, 0) << "the trophy table pays for trophy " << trophy;
    int before = Money();
    Win(trophyStage, 100, 100, /*trophy=*/false);
    EXPECT_EQ(Money(), before) << "no trophy, no trophy money";
    EXPECT_EQ(badgeAlpha(), 0.0f) << "no trophy badge without a trophy";
    EXPECT_EQ(SaveData2::Instance().List_TrophyGet().count(trophy), 0u);
    StarsShown();
    ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Get"));
    Frames(2);

    // A non-zero time is stored first so that the win's reset to 0 can be seen. The balance is
    // read again because the first win's collect has paid its 100 coins since.
    SaveData2::Instance().SetTrophyTime(trophy, 77);
    before = Money();
    Win(trophyStage, 100, 100, /*trophy=*/true);
    EXPECT_EQ(Money(), before + trophyMoney) << "the trophy pays its coins as it is won";
    EXPECT_EQ(badgeAlpha(), 1.0f);
    EXPECT_TRUE(SaveData2::Instance().List_TrophyGet().at(trophy));
    EXPECT_EQ(SaveData2::Instance().Trophytime().at(trophy), 0);
    EXPECT_TRUE(gm->GetTrophy());
}

// --- the failure panel ---

TEST_F(ResultsPanelTest, CountdownRunsTenSecondsThenGivesUp) {
    // Lose already runs one frame, 0.02 s, so 4.4 s later 10 - 4.42 = 5.58 s are left, shown as 6.
    // Below five seconds the ring shows the time left over 5: 2.48 / 5 = 0.496, within 0.01 of a
    // half. The last 2.6 s bring the sum to 10.12 s, past the end.
    Lose(12);
    auto* ring = Find(std::string(kFail) + "ring/showtime")->GetComponent<engine::Image>();
    EXPECT_EQ(TextAt(std::string(kFail) + "ring/time"), "10");
    Seconds(4.4);  // 5.58 s left
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f) << "the ring stays full for the first five seconds";
    EXPECT_EQ(TextAt(std::string(kFail) + "ring/time"), "6");
    Seconds(3.1);  // 2.48 s left
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(reload.reloads, 0);
    Seconds(2.6);
    EXPECT_EQ(reload.reloads, 1);
    EXPECT_EQ(TopName(), "<none>");
    EXPECT_EQ(gm->gameState, GameState::Menu);
    EXPECT_EQ(StagePanel::Instance->getfreeweapon, 1) << "giving up offers the free weapon";
    Seconds(12);
    EXPECT_EQ(reload.reloads, 1);
}

TEST_F(ResultsPanelTest, GivingUpLeavesOnceAndOffersTheFreeWeaponOnlyWhenNotTaken) {
    for (bool taken : {false, true}) {
        // -1 marks an offer not made and is put back per round, since giving up writes 1. It is a
        // different field from the save's getfreeweapon, which says that the weapon was already
        // taken and keeps the offer away.
        StagePanel::Instance->getfreeweapon = -1;
        SaveData::Instance().getfreeweapon = taken;
        reload.reloads = 0;
        Lose(12);
        Seconds(3);
        ASSERT_TRUE(Click(std::string(kFail) + "btn_No"));
        EXPECT_EQ(reload.reloads, 1);
        EXPECT_EQ(TopName(), "<none>");
        EXPECT_EQ(StagePanel::Instance->getfreeweapon, taken ? -1 : 1);
        // The countdown does not give the battle up a second time.
        Seconds(12);
        EXPECT_EQ(reload.reloads, 1) << (taken ? "taken" : "not taken");
    }
}

TEST_F(ResultsPanelTest, ReviveRestoresTheBulletsAndTheBattle) {
    const int full = MyData::GetMyWeaponDataByID(1)->bulletCount;
    ASSERT_GT(full, 0);
    for (const char* way : {"ad", "free"}) {
        Lose(12);
        Seconds(2);
        if (std::string(way) == "ad") {
            ASSERT_TRUE(Click(std::string(kFail) + "btn_Yes"));
            // With the 2 s before it this outlasts the ten seconds, so a countdown still running
            // behind the ad would have reloaded the stage.
            Seconds(11);  // the countdown stopped when the ad was asked for
            EXPECT_EQ(reload.reloads, 0) << way;
            AdWatched();
        } else {
            ASSERT_TRUE(Click(std::string(kFail) + "btn_Free"));
        }
        EXPECT_EQ(gm->BulletNumber(), full) << way;
        EXPECT_EQ(gm->gameState, GameState::Battle) << way;
        EXPECT_EQ(TopName(), "BattlePanel(Clone)") << way;
        Seconds(12);
        EXPECT_EQ(reload.reloads, 0) << way << ": the countdown must not fire after a revive";
        // A revive leaves the battle panel open; it is popped by name so that the next round's
        // Lose starts from an empty stack.
        UIManager::Instance()->PopPanel("BattlePanel(Clone)");
        Frames(2);
    }
}

TEST_F(ResultsPanelTest, TheFreeReviveComesOncePerBattleThenOnlyTheAd) {
    const int full = MyData::GetMyWeaponDataByID(1)->bulletCount;
    Lose(12);
    EXPECT_TRUE(Find(std::string(kFail) + "btn_Free")->activeSelf());
    ASSERT_TRUE(Click(std::string(kFail) + "btn_Free"));
    EXPECT_EQ(gm->gameState, GameState::Battle);
    // Out of bullets again in the same battle: the free revive is gone, the ad still revives.
    Lose(12);
    // The battle panel was not popped in between, so this is still the same battle, and the spent
    // free revive has to outlast the failure panel's closing.
    EXPECT_FALSE(Find(std::string(kFail) + "btn_Free")->activeSelf());
    auto* panel = Find("UICanvas/bg/PopPanel/FailPanel(Clone)")->GetComponent<FailPanel>();
    ASSERT_NE(panel, nullptr);
    // The handler is called directly, since the button is hidden. It has to check for itself that
    // the free revive is spent; hiding the button alone would leave this call able to revive.
    panel->btn_FreeClick();  // a stale click on the hidden button
    EXPECT_EQ(gm->gameState, GameState::Fail);
    EXPECT_EQ(gm->BulletNumber(), 0);
    ASSERT_TRUE(Click(std::string(kFail) + "btn_Yes"));
    AdWatched();
    EXPECT_EQ(gm->BulletNumber(), full);
    EXPECT_EQ(gm->gameState, GameState::Battle);
}

TEST_F(ResultsPanelTest, LosingClearsTheTrophyOfThisBattle) {
    // The trophy is set as if won earlier in the battle; the flag has to be gone once the failure
    // panel has opened.
    gm->SetGetTrophy(true);
    Lose(10);
    EXPECT_FALSE(gm->GetTrophy());
}

// --- Esc on the results ---

// Esc (or the pad's B) is the panel's plain way out, through the menu controller that hears it:
// the single reward once the collect button is there, the revive question's "no" while it is
// open; never a second payment, never past an answer already given.
class ResultsEscapeTest : public ResultsPanelTest {
protected:
    // The controller goes on the canvas that the base SetUp builds, so that call comes first; the
    // extra frame lets it start before a key arrives.
    void SetUp() override {
        ResultsPanelTest::SetUp();
        world->Find("UICanvas")->AddComponent<UIController>();
        Frames(1);
    }
    void Esc() {
        // Key down falls on the next frame and key up on the one after, and both frames are run
        // here, so a call is one complete press and the next call starts with the key released.
        const uint64_t next = world->time().frameCount + 1;
        driver->Schedule({next, engine::PointerAction::Key, {}, "escape", {}});
        driver->Schedule({next + 1, engine::PointerAction::KeyUp, {}, "escape", {}});
        Frames(2);
    }
};

TEST_F(ResultsEscapeTest, EscOnTheVictoryCollectsTheSingleRewardOnceTheButtonIsThere) {
    Win(3, 120, 100);
    const int before = Money();
    Esc();
    EXPECT_EQ(TopName(), "SuccessPanel(Clone)") << "before the stars have played there is no way out yet";
    EXPECT_EQ(Money(), before);
    StarsShown();
    Esc();
    EXPECT_EQ(Money(), before + 120);
    EXPECT_EQ(TopName(), "<none>");
    EXPECT_EQ(gm->gameState, GameState::Menu);

    // After the triple reward is paid, Esc in the half second before it closes pays nothing more.
    Win(3, 120, 100);
    StarsShown();
    ASSERT_TRUE(Click(std::string(kSuccess) + "btn_Double"));
    AdWatched();
    // Falls in the half second between payment and closing. The total is 120 from the first win
    // plus 360 from the second, 480 in all; a single reward on top would make it 600.
    Esc();
    Seconds(1);
    EXPECT_EQ(Money(), before + 120 + 360);
    EXPECT_EQ(TopName(), "<none>");
}

TEST_F(ResultsEscapeTest, EscOnTheReviveQuestionGivesUpOnlyWhileItIsOpen) {
    Lose(12);
    Esc();
    EXPECT_EQ(reload.reloads, 1);
    EXPECT_EQ(TopName(), "<none>");
    EXPECT_EQ(gm->gameState, GameState::Menu);

    // The revive's advert asked for: Esc does not give the battle up behind it.
    reload.reloads = 0;
    Lose(12);
    ASSERT_TRUE(Click(std::string(kFail) + "btn_Yes"));
    // The question counts as answered once the ad is asked for, so Esc must neither reload the
    // stage nor close the panel while the ad's callback is still to come.
    Esc();
    EXPECT_EQ(reload.reloads, 0);
    EXPECT_EQ(TopName(), "FailPanel(Clone)");
    AdWatched();
    EXPECT_EQ(gm->gameState, GameState::Battle);
}

// --- the coin burst ---

class CoinBurstTest : public ResultsPanelTest {
protected:
    void Build() {
        // The coin is an inactive template inside the burst, and the burst starts inactive so that
        // nothing runs before Start. The text rests at scale 0.5, so a pulse that settled at a
        // fixed 1 would be noticed.
        engine::Json coin = {{"name", "coin"},
                             {"active", false},
                             {"components",
                              {{{"type", "RectTransform"}, {"sizeDelta", {40, 40}}},
                               {{"type", "Image"}, {"color", "#FFC53A"}}}}};
        engine::Json burstDoc = {{"name", "burst"},
                                 {"active", false},
                                 {"components",
                                  {{{"type", "RectTransform"}, {"anchoredPosition", {-200, -100}}},
                                   {{"type", "AddMoneyTween"},
                                    {"item_Money", "burst/coin"},
                                    {"image_Money", "icon"},
                                    {"text_Money", "text"}}}},
                                 {"children", engine::Json::array({coin})}};
        engine::Json iconDoc = {
            {"name", "icon"},
            {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {300, 200}}}}}};
        engine::Json textDoc = {
            {"name", "text"},
            {"components", {{{"type", "RectTransform"}, {"scale", {0.5, 0.5, 1}}}, {{"type", "Text"}}}}};
        engine::Json doc = {{"name", "Menu"},
                            {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                            {"children", engine::Json::array({iconDoc, textDoc, burstDoc})}};
        world->InstantiateDocument(doc, nullptr, "coin burst");
        burstObject = Find("Menu/burst");
        burst = burstObject->GetComponent<AddMoneyTween>();
        icon = Find("Menu/icon")->transform();
    }
    void Start(int coins) {
        // The count goes in before the object is switched on, as switching it on is what starts
        // the burst.
        burst->SetItemCount(coins);
        burstObject->SetActive(true);
    }
    std::vector<engine::GameObject*> ActiveCoins() {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < burstObject->transform()->childCount(); ++i) {
            engine::GameObject* go = burstObject->transform()->GetChild(i)->gameObject();
            // The template is a child as well, so it is left out by identity; coins that are
            // switched off are left out by their flag.
            if (go->activeSelf() && go != burst->item_Money.get()) {
                out.push_back(go);
            }
        }
        return out;
    }
    engine::GameObject* burstObject = nullptr;
    AddMoneyTween* burst = nullptr;
    engine::Transform* icon = nullptr;
};

TEST_F(CoinBurstTest, CoinsSpreadFlyToTheCounterAndTheBurstEnds) {
    Build();
    Start(5);
    Seconds(0.3);
    ASSERT_EQ(ActiveCoins().size(), 5u);
    for (engine::GameObject* coin : ActiveCoins()) {
        const glm::vec3 p = coin->transform()->localPosition();
        EXPECT_GE(p.x, -100.0f);
        EXPECT_LE(p.x, 99.0f);
        EXPECT_GE(p.y, -100.0f);
        EXPECT_LE(p.y, 99.0f);
    }
    // Spawn 0.2 s, pause 0.1 s, five flights 0.06 s apart, each 0.5 s: all landed by 1.2 s.
    Seconds(1.0);
    for (engine::GameObject* coin : ActiveCoins()) {
        EXPECT_NEAR(glm::distance(coin->transform()->position(), icon->position()), 0.0f, 0.01f);
    }
    EXPECT_TRUE(burstObject->activeSelf());
    // The fifth flight starts at 0.3 + 4 * 0.06 = 0.54 s and lands at 1.04 s. The check here is at
    // 1.7 s, less than a second after that, so the lingering second runs from the launches and not
    // from the last landing.
    Seconds(0.4);  // then one second to linger
    EXPECT_FALSE(burstObject->activeSelf());
    EXPECT_TRUE(burst->list_Item.empty());
    EXPECT_NEAR(Find("Menu/text")->transform()->localScale().x, 0.5f, 1e-4f) << "the pulse settles at rest";
}

TEST_F(CoinBurstTest, NoCoinsEndsAfterTheWaits) {
    Build();
    Start(0);
    // With no coins the spawn and the flights take no time, leaving the 0.1 s pause and the
    // lingering second: 1.1 s, between the two checks at 1.0 and 1.2 s.
    Seconds(1.0);
    EXPECT_TRUE(burstObject->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(burstObject->activeSelf());
}

TEST_F(CoinBurstTest, ReusedBurstShowsOnlyItsOwnCoins) {
    Build();
    Start(4);
    // Lets the first run begin, so that coins may be left from it when the burst is switched off.
    // The second run has to put them away, or more than two would be active.
    Seconds(0.1);
    // The creator switches the pooled burst off to set the next count.
    burstObject->SetActive(false);
    Start(2);
    Seconds(0.3);
    EXPECT_EQ(ActiveCoins().size(), 2u);
}

// --- the star flight ---

class StarFlightTest : public ResultsPanelTest {
protected:
    void Build(int stars, int slots) {
        engine::Json starList = engine::Json::array();
        // Stars lie along y = 0 and slots along y = 500, so a star that arrived can't be mistaken
        // for one still at its start. The order of the children gives the indexes that pair stars
        // with slots.
        for (int i = 0; i < stars; ++i) {
            starList.push_back({{"name", "star" + std::to_string(i)},
                                {"components", {{{"type", "Transform"}, {"position", {i * 10, 0, 0}}}}}});
        }
        engine::Json slotList = engine::Json::array();
        for (int i = 0; i < slots; ++i) {
            slotList.push_back({{"name", "slot" + std::to_string(i)},
                                {"components", {{{"type", "Transform"}, {"position", {i * 100, 500, 0}}}}}});
        }
        world->InstantiateDocument(
            {{"name", "Stars"}, {"components", {{{"type", "StarCollectionMove"}}}}, {"children", starList}},
            nullptr, "stars");
        world->InstantiateDocument({{"name", "Bar"}, {"children", slotList}}, nullptr, "bar");
        move = Find("Stars")->GetComponent<StarCollectionMove>();
        bar = Find("Bar")->transform();
    }
    void Play(int count) {
        // The callback's flag splits the count: true for a star reported because its owner was
        // destroyed, false for one that arrived.
        move->PlayStarTween(count, bar, [this](bool onDestroy) { (onDestroy ? destroyed : landed)++; });
    }
    glm::vec3 StarAt(int i) { return Find("Stars/star" + std::to_string(i))->transform()->position(); }
    glm::vec3 SlotAt(int i) { return Find("Bar/slot" + std::to_string(i))->transform()->position(); }

    StarCollectionMove* move = nullptr;
    engine::Transform* bar = nullptr;
    int landed = 0;
    int destroyed = 0;
};

TEST_F(StarFlightTest, StarsPastTheTenthWrapAndStarsWithoutASlotStayHome) {
    // Star i heads for slot i mod 10: 10 goes to slot 0 and 11 to slot 1, on top of stars 0 and 1.
    // Slots 3 to 9 don't exist here, so stars 3 to 9 are switched off and left out of _starCount,
    // which falls to zero as the five land.
    Build(12, 3);
    Play(12);
    EXPECT_EQ(move->_starCount, 5) << "stars 0-2 and 10-11 have a slot";
    Seconds(5);
    EXPECT_EQ(landed, 5);
    EXPECT_EQ(move->_starCount, 0);
    for (int i : {0, 1, 2}) {
        EXPECT_NEAR(glm::distance(StarAt(i), SlotAt(i)), 0.0f, 1e-3f) << i;
    }
    EXPECT_NEAR(glm::distance(StarAt(10), SlotAt(0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(StarAt(11), SlotAt(1)), 0.0f, 1e-3f);
    for (int i = 3; i < 10; ++i) {
        EXPECT_FALSE(Find("Stars/star" + std::to_string(i))->activeSelf()) << i;
    }
}

TEST_F(StarFlightTest, StarsStillFlyingAreReportedWhenDestroyed) {
    // Four of the five stars are played and one has landed by 0.9 s, so destroying the owner has
    // to report 4 - 1 = 3 through the callback and leave landed at 1. Landed and destroyed
    // together equal the count played: no star is lost or reported twice.
    Build(5, 5);
    Play(4);
    Seconds(0.9);  // star 0 lands at 0.7 s; the others are still on their way
    EXPECT_EQ(landed, 1);
    world->Destroy(Find("Stars"));
    Frames(1);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(Find("Stars/star4") != nullptr && Find("Stars/star4")->activeSelf());
}

}  // namespace
}  // namespace reef::test
