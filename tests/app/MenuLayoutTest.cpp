// The home screen and the battle screen at the window sizes players use, from 4:3 to 21:9, and
// at the interface sizes a player may pick: nothing a player reads or presses covers anything
// else, and all of it is on screen.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "app/autoplay/MenuPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/io/Environment.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UIManager.h"

namespace reef::app {
namespace {

namespace fs = std::filesystem;

struct Size {
    int width, height;
};
// Width over height runs from about 1.11 at 800 by 720 to about 2.37 at 2560 by 1080.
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
    "UICanvas/bg/SideBar/row",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/Chapter",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/zhangjie",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/LevelList",
    "UICanvas/bg/Homes/StagePanel/bg/content/BlackBg/btn_Play",
};
// These names start below the battle panel's content object, unlike the full paths in kHome; the
// test puts the panel's path in front.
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

// A missing widget is recorded as a failure under its path and yields a default rectangle, so the
// rest of the screen is still checked.
engine::UiRect RectOf(engine::World& world, const std::string& path) {
    engine::GameObject* go = world.Find(path);
    EXPECT_NE(go, nullptr) << path;
    auto* rt = go != nullptr ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    return rt != nullptr ? rt->screenRect() : engine::UiRect{};
}

// Collects the rectangles first, then tests each against the window edges and against those after
// it in the list, so a pair is tested once: 120 pairs for the 16 home widgets, 28 for the 8 battle
// ones.
void ExpectClearAndOnScreen(engine::World& world, const std::vector<std::string>& paths, Size size) {
    std::vector<std::pair<std::string, engine::UiRect>> rects;
    for (const std::string& p : paths) {
        rects.emplace_back(p, RectOf(world, p));
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        const engine::UiRect& a = rects[i].second;
        // Half a unit of slack absorbs small fractions in the layout: in a window 800 wide, a
        // right edge at 800.4 passes and one at 800.6 fails.
        EXPECT_GE(a.x, -0.5f) << rects[i].first;
        EXPECT_GE(a.y, -0.5f) << rects[i].first;
        EXPECT_LE(a.xMax(), static_cast<float>(size.width) + 0.5f) << rects[i].first;
        EXPECT_LE(a.yMax(), static_cast<float>(size.height) + 0.5f) << rects[i].first;
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const engine::UiRect& b = rects[j].second;
            // A gap on either axis is enough. With a's right edge at 100, b may start at 99.6; if
            // it starts at 99.4, one of the other three tests must hold.
            const bool apart = a.xMax() <= b.x + 0.5f || b.xMax() <= a.x + 0.5f || a.yMax() <= b.y + 0.5f ||
                               b.yMax() <= a.y + 0.5f;
            EXPECT_TRUE(apart) << rects[i].first << " and " << rects[j].first << " overlap";
        }
    }
}

// At every window size and the smallest, the usual and the largest interface size.
void ExpectClearAtEverySize(engine::World& world, const std::vector<std::string>& paths) {
    auto& ui = world.Service<engine::UiSystem>();
    auto& settings = world.Service<engine::Environment>().settings;
    for (const double scale :
         {double{engine::UiSystem::kMinInterfaceScale}, 1.0, double{engine::UiSystem::kMaxInterfaceScale}}) {
        // Three interface sizes times eight windows make 24 layouts. The order matters: setting,
        // screen, UpdateLayout, then measuring, as no frame runs in this loop to bring the layout
        // up to date.
        settings.Set(engine::UiSystem::kInterfaceScaleKey, scale);
        for (const Size& s : kSizes) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                         std::to_string(scale));
            world.screen() = {s.width, s.height};
            ui.UpdateLayout();
            ExpectClearAndOnScreen(world, paths, s);
        }
    }
    // Puts back an interface size of 1 and a 1280 by 720 window, laid out again, since the caller
    // goes on to press buttons in the same game.
    settings.Set(engine::UiSystem::kInterfaceScaleKey, 1.0);
    world.screen() = {1280, 720};
    ui.UpdateLayout();
}

TEST(MenuLayout, HomeAndBattleHoldFromFourByThreeToTwentyOneByNine) {
    // The process id keeps test processes running side by side out of each other's folder;
    // clearing it first removes what an earlier process with the same id left.
    const fs::path data = fs::temp_directory_path() / ("reef_layout_" + std::to_string(::getpid()));
    fs::remove_all(data);
    HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 3);
    engine::World& world = game.world();
    autoplay::MenuPlayer menu(world, game.driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    ExpectClearAtEverySize(world, kHome);
    // The battle screen, over the same canvas.
    world.screen() = {1280, 720};
    ASSERT_EQ(menu.PressPlay(1), autoplay::MenuRefusal::None);
    // Gives the battle panel 100 frames to come up before its widgets are looked up by path.
    game.driver().RunFrames(100);
    std::vector<std::string> battle;
    for (const std::string& p : kBattle) {
        battle.push_back("UICanvas/bg/PopPanel/BattlePanel(Clone)/bg/content/" + p);
    }
    ExpectClearAtEverySize(world, battle);
    fs::remove_all(data);
}

// The labels under the round battle buttons are drawn straight over the sea, often over
// bright sand or coral: each sits on a dark backing of its own that holds its whole text
// and stays clear of its button.
TEST(MenuLayout, BattleButtonLabelsAreReadableOverAnySea) {
    // `text` and `backing` name children of `button`, which is itself named from the panel's
    // content object.
    struct Label {
        const char* button;
        const char* text;
        const char* backing;
    };
    constexpr Label kLabels[] = {
        {"BulletList/BTN_capture", "TEXT_capture", "TEXT_captureBack"},
        {"BulletList/BTN_bait", "TEXT_bait", "TEXT_baitBack"},
        {"BulletList/BTN_blast", "TEXT_blast", "TEXT_blastBack"},
        {"infraredbtn", "Label", "LabelBack"},
    };
    const fs::path data = fs::temp_directory_path() / ("reef_labels_" + std::to_string(::getpid()));
    fs::remove_all(data);
    HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 3);
    engine::World& world = game.world();
    autoplay::MenuPlayer menu(world, game.driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    ASSERT_EQ(menu.PressPlay(1), autoplay::MenuRefusal::None);
    game.driver().RunFrames(100);
    auto& ui = world.Service<engine::UiSystem>();
    const std::string content = "UICanvas/bg/PopPanel/BattlePanel(Clone)/bg/content/";
    // Only the window changes here; the interface size stays as the game started with it.
    for (const Size& s : {Size{800, 720}, Size{1280, 720}, Size{1920, 1080}}) {
        world.screen() = {s.width, s.height};
        ui.UpdateLayout();
        for (const Label& l : kLabels) {
            SCOPED_TRACE(std::string(l.button) + " at " + std::to_string(s.width) + "x" +
                         std::to_string(s.height));
            const std::string button = content + l.button + "/";
            engine::GameObject* labelObject = world.Find(button + l.text);
            engine::GameObject* backObject = world.Find(button + l.backing);
            // These pointers are used further down, so a missing object has to end the test here.
            ASSERT_NE(labelObject, nullptr);
            ASSERT_NE(backObject, nullptr) << "no backing under the label";
            auto* text = labelObject->GetComponent<engine::Text>();
            auto* back = backObject->GetComponent<engine::Image>();
            ASSERT_NE(text, nullptr);
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(backObject->activeSelf());
            // Siblings are drawn in index order, so the backing needs the lower index to lie
            // behind the text.
            EXPECT_LT(backObject->transform()->GetSiblingIndex(), labelObject->transform()->GetSiblingIndex())
                << "the backing is drawn over its label";
            const glm::vec4 c = back->color;
            EXPECT_GE(c.a, 0.6f) << "the backing lets the sea show through";
            // The weights are the Rec. 709 luminance ones and add up to 1, so a grey passes up to
            // about 0.2 in each channel, while pure green, at 0.7152, is far over the limit.
            EXPECT_LE(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 0.2f) << "the backing is not dark";

            const engine::UiRect box = RectOf(world, button + l.text);
            auto* labelRect = dynamic_cast<engine::RectTransform*>(labelObject->transform());
            // Turns the label's own units into screen units: a label 120 wide that takes up 180 on
            // screen gives 1.5, so text 60 wide at font size 20 measures 90 by 30. This needs
            // sizeDelta().x to be the label's own width and not zero, so its anchors may not
            // stretch.
            const float scale = box.width / labelRect->sizeDelta().x;
            const float w = text->preferredWidth() * scale;
            const float h = static_cast<float>(text->fontSize) * scale;
            const float cx = box.x + box.width / 2;
            const float cy = box.y + box.height / 2;
            const engine::UiRect under = RectOf(world, button + l.backing);
            // The text is taken as one line centred in its box. With cx at 400 and w at 90 it
            // spans 355 to 445, and the backing must reach at least that far on both sides.
            EXPECT_LE(under.x, cx - w / 2);
            EXPECT_GE(under.xMax(), cx + w / 2);
            EXPECT_LE(under.y, cy - h / 2);
            EXPECT_GE(under.yMax(), cy + h / 2);
            const engine::UiRect round = RectOf(world, content + l.button);
            // The label hangs below its button and y grows upwards, so the backing's top edge may
            // touch the button's lower edge but pass it by no more than half a unit.
            EXPECT_LE(under.yMax(), round.y + 0.5f) << "the label reaches into its button";
        }
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace reef::app
