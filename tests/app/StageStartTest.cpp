// `--stage N` starts a stage without the menu on the real battle screen: the
// battle panel on a bare pop-up stack, played by the bot through the input
// layer, ended by the game itself in its victory or failure panel.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/GameBattleView.h"
#include "app/autoplay/HeadlessGame.h"
#include "app/autoplay/StageStarter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/game/IBattleScreen.h"
#include "src/game/WaveManager.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/UIManager.h"

namespace reef::autoplay {
namespace {

namespace fs = std::filesystem;

bool HaveStageScenes() {
    return fs::exists(fs::path(REEF_ASSETS_DIR) / "Scenes" / "场景1.json");
}

class StageStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveStageScenes()) {
            GTEST_SKIP() << "the stage scenes are not in assets/Scenes yet";
        }
        data = fs::temp_directory_path() / ("reef_stagestart_" + std::to_string(::getpid()));
        fs::remove_all(data);
        game = std::make_unique<HeadlessGame>(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 20261222);
    }
    void TearDown() override {
        game.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    std::string TopName() {
        UIBase* top = UIManager::Instance()->Top();
        return top != nullptr ? top->gameObject()->name() : "<none>";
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
    EXPECT_EQ(&IBattleScreen::Current(), static_cast<IBattleScreen*>(panel));
    GameManager* gm = world.FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameState, GameState::Battle);
    EXPECT_EQ(gm->NowLevel(), 1);
}

TEST_F(StageStartTest, TheBotWinsStageOneAndTheGameOpensTheVictoryPanel) {
    engine::World& world = game->world();
    engine::HeadlessDriver& driver = game->driver();
    ASSERT_TRUE(StageStarter::Start(world, 1));
    GameBattleView view(world);
    AutoplayBot bot(driver);
    const double dt = driver.step();
    // Every press must reach the game: one on a widget of the battle screen would be a button's.
    std::string swallowed;
    GameManager* gm = world.FindObjectOfType<GameManager>();
    for (int frame = 0; frame < 50 * 60 && gm->gameState == GameState::Battle; ++frame) {
        driver.RunFrames(1);
        const bool wasDown = bot.fingerDown();
        bot.Think(view, dt, world.time().unscaledTime);
        if (!wasDown && bot.fingerDown()) {
            if (engine::GameObject* widget = world.Service<engine::UiSystem>().Raycast(bot.pointer())) {
                swallowed += " " + widget->path();
            }
        }
    }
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

}  // namespace
}  // namespace reef::autoplay
