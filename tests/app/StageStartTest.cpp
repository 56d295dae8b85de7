// `--stage N` starts a stage without the menu on the real battle screen: the
// battle panel on a bare pop-up stack, played by the bot through the input
// layer, ended by the game itself in its victory or failure panel.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "app/StageStarter.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/GameBattleView.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "tests/support/ShippedScenes.h"
#include "tests/support/TempDir.h"

namespace reef::autoplay {
using namespace reef::app;
namespace {

namespace fs = std::filesystem;

class StageStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ShippedScenesPresent({"Menu", "场景1"}));
        data = test::TestTempDir("stagestart");
        game = std::make_unique<HeadlessGame>(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 20261222);
    }
    void TearDown() override {
        game.reset();
        test::RemoveTestTempDir(data);
    }
    std::string TopName() {
        UIBase* top = UIManager::Instance()->Top();
        return top != nullptr ? top->gameObject()->name() : "<none>";
    }

    // Clicks a widget by name through the driver, as a finger on it would.
    void Click(const std::string& name) {
        engine::ScriptedInput click;
        click.frame = game->world().time().frameCount + 1;
        click.action = engine::PointerAction::Click;
        click.target = name;
        game->driver().Schedule(click);
        game->driver().RunFrames(1);
    }
    // The bot plays the started stage until the game ends the battle (a minute of play at most),
    // handing `onPress` each press as it begins; the stage's game manager.
    GameManager* BotPlaysStage(AutoplayBot& bot, const std::function<void()>& onPress = {}) {
        engine::World& world = game->world();
        GameBattleView view(world);
        const double dt = game->driver().step();
        GameManager* gm = world.FindObjectOfType<GameManager>();
        for (int frame = 0; frame < 50 * 60 && gm->gameState == GameState::Battle; ++frame) {
            game->driver().RunFrames(1);
            const bool wasDown = bot.fingerDown();
            bot.Think(view, dt, world.time().unscaledTime);
            if (onPress && !wasDown && bot.fingerDown()) {
                onPress();
            }
        }
        return gm;
    }
    void RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) {
            game->driver().RunFrames(1);
        }
    }
    int CanvasesNamed(const std::string& name) {
        int count = 0;
        for (engine::Canvas* canvas : game->world().FindObjectsOfType<engine::Canvas>(true)) {
            count += canvas->gameObject()->name() == name ? 1 : 0;
        }
        return count;
    }
    // The menu's home screen, with the stage scene behind it, as a fresh start shows it.
    bool HomeScreenUp() {
        engine::World& world = game->world();
        return world.scenes().activeSceneName() != "Menu" &&
               world.FindObjectOfType<UIController>() != nullptr && StagePanel::Instance.get() != nullptr &&
               world.FindObjectOfType<GameManager>() != nullptr &&
               world.FindObjectOfType<GameManager>()->gameState == GameState::Menu;
    }
    void ExpectHomeScreenWithStage(int stage) {
        engine::World& world = game->world();
        EXPECT_EQ(world.FindObjectsOfType<UIController>(true).size(), 1u);
        EXPECT_EQ(CanvasesNamed("UICanvas"), 1);
        EXPECT_EQ(world.FindObjectsOfType<UIManager>(true).size(), 1u);
        // The menu's own hooks serve again, not the run's.
        EXPECT_EQ(&Port<IMainMenu>(world), static_cast<IMainMenu*>(world.FindObjectOfType<UIController>()));
        EXPECT_EQ(&Port<IStagePanel>(world), static_cast<IStagePanel*>(StagePanel::Instance.get()));
        EXPECT_EQ(StagePanel::NowLevel(), stage);
        EXPECT_EQ(world.FindObjectOfType<GameManager>()->NowLevel(), stage);
        EXPECT_EQ(world.scenes().activeSceneName(), *StageSceneName(stage));
        EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    }

    fs::path data;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(StageStartTest, OpensTheBattleScreenOnABareStack) {
    engine::World& world = game->world();
    ASSERT_TRUE(StageStarter::Start(world, 1));
    engine::GameObject* holder = world.Find(UIManager::kCanvasPath);
    ASSERT_NE(holder, nullptr);
    BattlePanel* panel = BattlePanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), holder->transform());
    EXPECT_EQ(TopName(), "BattlePanel(Clone)");
    EXPECT_EQ(&Port<IBattleScreen>(world), static_cast<IBattleScreen*>(panel));
    GameManager* gm = world.FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameState, GameState::Battle);
    EXPECT_EQ(gm->NowLevel(), 1);
}

TEST_F(StageStartTest, TheBotWinsStageOneAndTheGameOpensTheVictoryPanel) {
    engine::World& world = game->world();
    engine::HeadlessDriver& driver = game->driver();
    ASSERT_TRUE(StageStarter::Start(world, 1));
    AutoplayBot bot(driver);
    // Every press must reach the game: one on a widget of the battle screen would be a button's.
    std::string swallowed;
    GameManager* gm = BotPlaysStage(bot, [&] {
        if (engine::GameObject* widget = world.Service<engine::UiSystem>().Raycast(bot.pointer())) {
            swallowed += " " + widget->path();
        }
    });
    EXPECT_EQ(swallowed, "") << "presses landed on these widgets";
    EXPECT_GT(bot.stats().shots, 0);
    // The game ended the stage itself at the third star.
    ASSERT_EQ(gm->gameState, GameState::Success);
    EXPECT_EQ(gm->nowStar, 3);
    // The victory panel comes up over the battle screen a moment after the third star.
    for (int i = 0; i < 100 && TopName() != "SuccessPanel(Clone)"; ++i) {
        driver.RunFrames(1);
    }
    EXPECT_EQ(TopName(), "SuccessPanel(Clone)");
}

TEST_F(StageStartTest, AnEmptyGunBelowThreeStarsOpensTheFailurePanel) {
    engine::World& world = game->world();
    engine::HeadlessDriver& driver = game->driver();
    ASSERT_TRUE(StageStarter::Start(world, 1));
    GameManager* gm = world.FindObjectOfType<GameManager>();
    // The bullets are handed out a moment after the start.
    for (int i = 0; i < 150 && gm->BulletNumber() == 0; ++i) {
        driver.RunFrames(1);
    }
    ASSERT_GT(gm->BulletNumber(), 0);
    driver.RunFrames(1);
    gm->SetBulletNumber(0);
    for (int i = 0; i < 250 && TopName() != "FailPanel(Clone)"; ++i) {
        driver.RunFrames(1);
    }
    EXPECT_EQ(TopName(), "FailPanel(Clone)");
    EXPECT_EQ(gm->gameState, GameState::Fail);
}

TEST_F(StageStartTest, CollectingAWinGoesOnToTheHomeScreenWithTheRewardOnce) {
    engine::World& world = game->world();
    engine::HeadlessDriver& driver = game->driver();
    ASSERT_TRUE(StageStarter::Start(world, 1));
    AutoplayBot bot(driver);
    GameManager* gm = BotPlaysStage(bot);
    ASSERT_EQ(gm->gameState, GameState::Success);
    // The collect button comes with the last star.
    RunUntil([&] { return world.Find("btn_Get") != nullptr && world.Find("btn_Get")->activeInHierarchy(); },
             50 * 10);
    ASSERT_EQ(TopName(), "SuccessPanel(Clone)");
    const int reward = gm->nowScore;
    ASSERT_GT(reward, 0);
    const int before = SaveData::Instance().Money();

    Click("btn_Get");
    RunUntil([&] { return HomeScreenUp(); }, 50 * 5);
    ASSERT_TRUE(HomeScreenUp()) << "scene \"" << world.scenes().activeSceneName() << "\"";
    // Settled: a moment later nothing has been paid again or reloaded.
    driver.RunFrames(50);
    // A first run has no save file yet: the home screen's start must not replace the record.
    EXPECT_EQ(SaveData::Instance().Money(), before + reward);
    EXPECT_EQ(SaveData::Instance().CompleteLevel, 1);
    ExpectHomeScreenWithStage(1);
}

TEST_F(StageStartTest, GivingUpALostStageGoesOnToTheHomeScreen) {
    // A menu wakes on the next stage the save has open, in that stage's scene.
    // It must show the played stage instead, even one of another scene, as
    // long as the save has reached it; the stage list itself never shows a
    // stage beyond that.
    struct Case {
        int stage;
        int completed;  // the save's highest cleared stage
        int shown;      // the current stage on the home screen
    };
    for (const Case& c : {Case{1, 0, 1}, Case{21, 20, 21}, Case{5, 20, 5}, Case{21, 0, 1}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " with " + std::to_string(c.completed) +
                     " cleared");
        game.reset();
        fs::remove_all(data);
        game = std::make_unique<HeadlessGame>(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 20261222);
        engine::World& world = game->world();
        engine::HeadlessDriver& driver = game->driver();
        SaveData::Instance().SetCompleteLevel(c.completed);
        ASSERT_TRUE(StageStarter::Start(world, c.stage));
        GameManager* gm = world.FindObjectOfType<GameManager>();
        RunUntil([&] { return gm->BulletNumber() > 0; }, 150);
        ASSERT_GT(gm->BulletNumber(), 0);
        driver.RunFrames(1);
        gm->SetBulletNumber(0);
        RunUntil([&] { return TopName() == "FailPanel(Clone)"; }, 250);
        ASSERT_EQ(TopName(), "FailPanel(Clone)");
        const int before = SaveData::Instance().Money();

        Click("btn_No");
        RunUntil([&] { return HomeScreenUp(); }, 50 * 5);
        ASSERT_TRUE(HomeScreenUp()) << "scene \"" << world.scenes().activeSceneName() << "\"";
        driver.RunFrames(50);
        EXPECT_EQ(SaveData::Instance().Money(), before);
        EXPECT_EQ(SaveData::Instance().CompleteLevel, c.completed);
        ExpectHomeScreenWithStage(c.shown);
    }
}

}  // namespace
}  // namespace reef::autoplay
