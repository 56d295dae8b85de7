// The settings a player changes are there at the next start: the language of the
// home screen's labels, the aim sensitivity the battle's aim camera turns with, and
// full screen from the settings file in the data folder.
#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "app/autoplay/MenuPlayer.h"
#include "engine/io/Environment.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/shooting/CameraControl.h"
#include "src/ui/SettingPanel.h"
#include "src/ui/UIManager.h"
#include "tests/support/TempDir.h"

namespace reef::app {
namespace {

constexpr const char* kSettings = "UICanvas/bg/PopPanel/Setting(Clone)/bg/content/";
constexpr const char* kRankLabel = "UICanvas/bg/TopBar/btn_Rank/t";
constexpr const char* kChapter = "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/Chapter/sea1";
constexpr const char* kSea = "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/Chapter/sea2";
constexpr const char* kGunName = "UICanvas/bg/Homes/StagePanel/bg/content/WeaponCard/Models/SR01/name";
constexpr const char* kPlayCost = "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/btn_Play/cost/t";

std::string LabelText(engine::World& world, const char* path) {
    engine::GameObject* go = world.Find(path);
    return go != nullptr ? go->GetComponent<engine::Text>()->text() : std::string("<none>");
}

TEST(SettingsRestart, LanguageSensitivityAndFullScreenSurviveARestart) {
    const auto data = test::TestTempDir("settings_restart");
    {
        HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 5);
        engine::World& world = game.world();
        autoplay::MenuPlayer menu(world, game.driver());
        ASSERT_TRUE(menu.OpenMenu("Menu"));
        EXPECT_EQ(LabelText(world, kRankLabel), "排行榜");
        UIManager::Instance()->PushPanel(UIPanelType::Setting);
        game.driver().RunFrames(15);
        ASSERT_TRUE(engine::ClickWidget(world, std::string(kSettings) + "dropdown_Language"));
        ASSERT_TRUE(engine::ClickWidget(world, std::string(kSettings) + "Dropdown List/Item 1"));
        EXPECT_EQ(LabelText(world, kRankLabel), "Ranking") << "the home screen behind changes at once";
        // Texts put together in code too: the chapter, the sea, the gun on the stage page.
        EXPECT_EQ(LabelText(world, kChapter), "Chapter 1");
        EXPECT_EQ(LabelText(world, kSea), "Coral Shallows");
        EXPECT_EQ(LabelText(world, kGunName), "Stalker");
        EXPECT_EQ(LabelText(world, kPlayCost), "Stamina -1");
        auto* panel = dynamic_cast<SettingPanel*>(UIManager::Instance()->GetUI(UIPanelType::Setting));
        ASSERT_NE(panel, nullptr);
        panel->sensitivitySlider->SetValue(1.5f);
        ASSERT_TRUE(engine::ClickWidget(world, std::string(kSettings) + "fullscreenToggle"));
        ASSERT_TRUE(SaveManager::Save());
    }
    HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 5);
    engine::World& world = game.world();
    autoplay::MenuPlayer menu(world, game.driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    EXPECT_EQ(LabelText(world, kRankLabel), "Ranking");
    EXPECT_EQ(LabelText(world, kChapter), "Chapter 1");
    EXPECT_TRUE(world.Service<engine::Environment>().settings.GetBool("window.fullscreen", false));
    EXPECT_DOUBLE_EQ(SaveData::Instance().SensitivityVolume, 1.5);
    // In a battle the aim camera turns half as fast again as at the default.
    ASSERT_EQ(menu.PressPlay(1), autoplay::MenuRefusal::None);
    CameraControl* aim = nullptr;
    for (int frame = 0; frame < 200 && aim == nullptr; ++frame) {
        game.driver().RunFrames(1);
        aim = world.FindObjectOfType<CameraControl>();
    }
    ASSERT_NE(aim, nullptr);
    const float chosen = aim->DegreesPerPixel();
    SaveData::Instance().SensitivityVolume = 1.0;
    EXPECT_NEAR(chosen, aim->DegreesPerPixel() * 1.5f, 1e-6f);
    test::RemoveTestTempDir(data);
}

}  // namespace
}  // namespace reef::app
