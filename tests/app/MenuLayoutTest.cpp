// The home screen and the battle screen at the window sizes players use, from 4:3 to 21:9:
// nothing a player reads or presses covers anything else, and all of it is on screen.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "app/autoplay/MenuPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UIManager.h"

namespace reef::app {
namespace {

namespace fs = std::filesystem;

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{800, 720},  {960, 720},   {1024, 768}, {1280, 720},
                           {1366, 768}, {1920, 1080}, {1680, 720}, {2560, 1080}};

// Widgets of one screen that must each stand clear of the others.
const std::vector<std::string> kHome = {
    "UICanvas/bg/TopBar/btn_PlayerInfo",
    "UICanvas/bg/TopBar/btn_Rank",
    "UICanvas/bg/TopBar/Money",
    "UICanvas/bg/TopBar/btn_spirit",
    "UICanvas/bg/TopBar/btn_setting",
    "UICanvas/bg/DownPanel/bar",
    "UICanvas/bg/Homes/StagePanel/bg/content/WeaponCard",
    "UICanvas/bg/Homes/StagePanel/bg/content/Illustrated2",
    "UICanvas/bg/Homes/StagePanel/bg/content/bullet0",
    "UICanvas/bg/Homes/StagePanel/bg/content/bullet1",
    "UICanvas/bg/Homes/StagePanel/bg/content/bullet2",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/Chapter",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/zhangjie",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/LevelList",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/btn_Play",
};
const std::vector<std::string> kBattle = {
    "btn_Back",
    "Goal",
    "Bullets",
    "BulletList/BTN_capture",
    "BulletList/BTN_bait",
    "BulletList/BTN_blast",
    "infraredbtn",
    "Crosshair",
};

engine::UiRect RectOf(engine::World& world, const std::string& path) {
    engine::GameObject* go = world.Find(path);
    EXPECT_NE(go, nullptr) << path;
    auto* rt = go != nullptr ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    return rt != nullptr ? rt->screenRect() : engine::UiRect{};
}

void ExpectClearAndOnScreen(engine::World& world, const std::vector<std::string>& paths, Size size) {
    std::vector<std::pair<std::string, engine::UiRect>> rects;
    for (const std::string& p : paths) {
        rects.emplace_back(p, RectOf(world, p));
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        const engine::UiRect& a = rects[i].second;
        EXPECT_GE(a.x, -0.5f) << rects[i].first;
        EXPECT_GE(a.y, -0.5f) << rects[i].first;
        EXPECT_LE(a.xMax(), static_cast<float>(size.width) + 0.5f) << rects[i].first;
        EXPECT_LE(a.yMax(), static_cast<float>(size.height) + 0.5f) << rects[i].first;
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const engine::UiRect& b = rects[j].second;
            const bool apart = a.xMax() <= b.x + 0.5f || b.xMax() <= a.x + 0.5f || a.yMax() <= b.y + 0.5f ||
                               b.yMax() <= a.y + 0.5f;
            EXPECT_TRUE(apart) << rects[i].first << " and " << rects[j].first << " overlap";
        }
    }
}

TEST(MenuLayout, HomeAndBattleHoldFromFourByThreeToTwentyOneByNine) {
    const fs::path data = fs::temp_directory_path() / ("reef_layout_" + std::to_string(::getpid()));
    fs::remove_all(data);
    HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 3);
    engine::World& world = game.world();
    autoplay::MenuPlayer menu(world, game.driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    auto& ui = world.Service<engine::UiSystem>();
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        world.screen() = {s.width, s.height};
        ui.UpdateLayout();
        ExpectClearAndOnScreen(world, kHome, s);
    }
    // The battle screen, over the same canvas.
    world.screen() = {1280, 720};
    ASSERT_EQ(menu.PressPlay(1), autoplay::MenuRefusal::None);
    game.driver().RunFrames(100);
    std::vector<std::string> battle;
    for (const std::string& p : kBattle) {
        battle.push_back("UICanvas/bg/PopPanel/BattlePanel(Clone)/bg/content/" + p);
    }
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        world.screen() = {s.width, s.height};
        ui.UpdateLayout();
        ExpectClearAndOnScreen(world, battle, s);
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace reef::app
