// The stand-in battle HUD made from its shipped template: every reference
// resolves, it is the live battle screen only while enabled, and it shows
// what the game manager and the weapon tell it.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"
#include "src/ui/BattleHud.h"

namespace reef {
namespace {

namespace fs = std::filesystem;

// Builds a world with just enough for the HUD: the registered types, the shipped assets, a game
// manager and the instantiated template, after one frame.
class BattleHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        temp = fs::temp_directory_path() / ("reef_hud_" + std::to_string(::getpid()));
        fs::create_directories(temp);
        auto& registry = world.registry();
        // The types have to be registered before the template is loaded, since its components are
        // created through this registry.
        engine::RegisterPhysicsTypes(registry);
        engine::RegisterRenderTypes(registry);
        engine::RegisterUiTypes(registry);
        RegisterGameTypes(registry);
        resources = std::make_unique<engine::Resources>(world, std::vector<fs::path>{REEF_ASSETS_DIR});
        world.SetResources(resources.get());
        auto& env = world.Service<engine::Environment>();
        // Set before the save is reset and the manager is created, so that anything they store
        // goes to the temporary folder.
        env.paths.persistentData = temp;
        env.headless = true;
        world.Service<engine::UiSystem>();
        SaveData::ResetInstance();
        gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        engine::GameObject* prefab = resources->LoadPrefab("Prefabs/UI/BattleHud");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // `hud` without checking it.
        ASSERT_NE(prefab, nullptr);
        hud = world.Instantiate(prefab)->GetComponent<BattleHud>();
        ASSERT_NE(hud, nullptr);
        world.RunFrame(1.0 / 50.0);
    }
    void TearDown() override {
        // The save is a process-wide instance; without this the next test would inherit its
        // values.
        SaveData::ResetInstance();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(temp, ec);
    }

    fs::path temp;
    engine::World world;
    // Declared after `world` and therefore destroyed before it, as it was constructed from that
    // world.
    std::unique_ptr<engine::Resources> resources;
    GameManager* gm = nullptr;
    BattleHud* hud = nullptr;
};

TEST_F(BattleHudTest, TemplateWiresEveryPart) {
    EXPECT_TRUE(hud->crosshair);
    EXPECT_TRUE(hud->bulletText);
    EXPECT_TRUE(hud->scoreText);
    EXPECT_TRUE(hud->scoreBar);
    EXPECT_TRUE(hud->starText);
    EXPECT_TRUE(hud->targetPanel);
    EXPECT_TRUE(hud->targetName);
    EXPECT_TRUE(hud->targetDescribe);
    EXPECT_TRUE(hud->targetIcon);
    EXPECT_TRUE(hud->dangerText);
    EXPECT_TRUE(hud->bulletTypePanel);
    EXPECT_TRUE(hud->bulletTypeText);
    EXPECT_TRUE(hud->warning);
    EXPECT_TRUE(hud->noFireStrip);
    // Nothing on the HUD may take a touch meant for the play area.
    EXPECT_EQ(world.Service<engine::UiSystem>().Raycast({640, 360}), nullptr);
    EXPECT_EQ(world.Service<engine::UiSystem>().Raycast({1200, 690}), nullptr);
}

TEST_F(BattleHudTest, IsTheBattleScreenOnlyWhileEnabled) {
    EXPECT_EQ(&IBattleScreen::Current(), static_cast<IBattleScreen*>(hud));
    hud->gameObject()->SetActive(false);
    // Current returns a reference, so with the HUD off it must still give some other screen; the
    // test asks only that it is not this one.
    EXPECT_NE(&IBattleScreen::Current(), static_cast<IBattleScreen*>(hud));
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(&IBattleScreen::Current(), static_cast<IBattleScreen*>(hud));
}

TEST_F(BattleHudTest, ShowsBulletsScoreAndReadout) {
    // The bullet text is read without a frame in between, so the manager must pass the number on
    // at once. The score is read after a frame, and its goal is 0 because no goal was set.
    gm->SetBulletNumber(7);
    EXPECT_EQ(hud->bulletText->text(), "子弹 7");
    gm->SetNowScore(120);
    world.RunFrame(1.0 / 50.0);
    EXPECT_EQ(hud->scoreText->text(), "得分 120 / 目标 0");

    // Values on both sides of the limits: 51 is high danger, 50 down to 1 low, 0 none, and a
    // negative number clears the text.
    struct Danger {
        int hitnum;
        const char* text;
    };
    for (const Danger& d : {Danger{51, "高危险！"}, Danger{50, "低危险"}, Danger{1, "低危险"},
                            Danger{0, "无危险"}, Danger{-1, ""}}) {
        hud->setshowhit(d.hitnum);
        EXPECT_EQ(hud->dangerText->text(), d.text) << d.hitnum;
    }

    IBattleScreen& screen = IBattleScreen::Current();
    screen.SetTargetName("小丑鱼");
    screen.SetTargetDescribe("120");
    screen.ShowTargetImages(true);
    EXPECT_EQ(hud->targetName->text(), "小丑鱼");
    EXPECT_TRUE(hud->targetPanel->activeSelf());
    screen.ShowTargetImages(false);
    EXPECT_FALSE(hud->targetPanel->activeSelf());

    screen.setbullettype("捕获弹");
    EXPECT_EQ(hud->bulletTypeText->text(), "已装配捕获弹");
    EXPECT_TRUE(hud->bulletTypePanel->activeSelf());
    // An empty name means no special ammunition to announce, so the panel goes away instead of
    // showing the bare prefix.
    screen.setbullettype("");
    EXPECT_FALSE(hud->bulletTypePanel->activeSelf());

    screen.ShowWarning();
    EXPECT_TRUE(hud->warning->activeSelf());
    // The warning has to go at this call, not when some time has run out: no frame runs between
    // the two checks.
    screen.StopOtherPop();
    EXPECT_FALSE(hud->warning->activeSelf());
}

TEST_F(BattleHudTest, NoFireStripShowsWhileAimingAndIsTwoHundredFiftyPixelsHigh) {
    IBattleScreen& screen = IBattleScreen::Current();
    screen.openLens();
    screen.changeshout(true);
    world.RunFrame(1.0 / 50.0);
    engine::GameObject* strip = hud->noFireStrip->gameObject();
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_TRUE(hud->inNoFireStrip());
    auto* rt = dynamic_cast<engine::RectTransform*>(strip->transform());
    ASSERT_NE(rt, nullptr);
    // Measured as a screen rectangle, because the strip's height is fixed in pixels and not in
    // canvas units; half a pixel is allowed for rounding.
    engine::UiRect r = rt->screenRect();
    EXPECT_NEAR(r.y, 0.0f, 0.5f);
    EXPECT_NEAR(r.height, BattleHud::kNoFireStripPixels, 0.5f);
    screen.closeLens();
    // Lowering the weapon hides the strip within the call, without waiting for a frame.
    EXPECT_FALSE(strip->activeSelf());
}

}  // namespace
}  // namespace reef
