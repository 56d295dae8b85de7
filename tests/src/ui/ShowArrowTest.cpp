// The special-bullet refill: opened from an empty battle button or a stage
// counter, three bullets for a watched ad, both displays told.

#include "src/ui/ShowArrow.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/save/SaveData.h"
#include "src/shooting/StartBullet.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/UIController.h"
#include "tests/src/ui/MenuScreenFixture.h"

namespace reef::test {
namespace {

constexpr const char* kPanel = "UICanvas/bg/PopPanel/ShowArrow(Clone)/bg/content/";

// Uses the menu fixture to reach the refill panel by its two ways in, a battle button and a stage
// counter, and to compare the stock in the save with what each display shows.
class ShowArrowTest : public MenuScreenTest {
protected:
    // Puts the panel up and the game in the battle state, then steps two frames so that both take
    // effect. The cast gives null if another panel type is registered there, so callers assert the
    // result.
    BattlePanel* EnterBattle() {
        UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
        gm->gameState = GameState::Battle;
        Frames(2);
        return dynamic_cast<BattlePanel*>(UIManager::Instance()->GetUI(UIPanelType::BattlePanel));
    }
    // A reference into the live save: assigning through it changes the stock the game sees. The
    // index is the bullet's slot.
    std::vector<int>& Stock() { return SaveData::Instance().BulletNum; }
};

TEST_F(ShowArrowTest, AnEmptyBattleButtonOffersItsKindAndTheAdFillsBothDisplays) {
    // The battle button's label is a separate text from the panel's title: slot 0 is 捕获弹 on the
    // panel but 渔网弹 on the button.
    struct Case {
        const char* button;
        int slot;
        const char* picture;
        const char* name;
        const char* sentence;
        adtype placement;
        const char* label;
    } cases[] = {
        {"BTN_capture", 0, "Sprites/Fishing/bullet_capture", "捕获弹", "击中鱼类即可将它收进鱼缸。",
         adtype::解锁物品1, "渔网弹"},
        {"BTN_bait", 1, "Sprites/Fishing/bullet_bait", "诱饵弹", "投下诱饵，吸引附近的鱼游过来。",
         adtype::解锁物品2, "诱饵弹"},
        {"BTN_blast", 2, "Sprites/Fishing/bullet_blast", "爆炸弹", "爆炸会伤害附近的所有目标。",
         adtype::解锁物品3, "爆炸弹"},
    };
    BattlePanel* battle = EnterBattle();
    ASSERT_NE(battle, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Only the tested slot is empty, so the button's own kind has to decide what is offered,
        // not the first empty slot.
        Stock() = {1, 1, 1};
        Stock()[static_cast<size_t>(c.slot)] = 0;
        ASSERT_TRUE(Click(battle->gameObject()->path() + "/bg/content/BulletList/" + c.button));
        ASSERT_EQ(TopName(), "ShowArrow(Clone)");
        // A static field set on opening; it carries the chosen slot to the panel.
        EXPECT_EQ(ShowArrow::id, c.slot);
        Seconds(0.3);
        auto* picture = Find(std::string(kPanel) + "stage/arrowImage")->GetComponent<engine::Image>();
        EXPECT_EQ(picture->sprite, c.picture);
        EXPECT_EQ(TextAt(std::string(kPanel) + "header/title"), c.name);
        EXPECT_EQ(TextAt(std::string(kPanel) + "talk"), c.sentence);

        ASSERT_TRUE(Click(std::string(kPanel) + "adbut"));
        // Checked before the ad is finished, while the requested placement is still the current
        // one.
        EXPECT_EQ(gm->nowtype(), c.placement);
        AdWatched();
        // The slot started at 0, so one ad adds exactly three.
        EXPECT_EQ(Stock()[static_cast<size_t>(c.slot)], 3);
        const std::string stockText = std::string(c.label) + "*<color=\"#FFFF00\">3</color>";
        const engine::Text* shown = c.slot == 0   ? battle->TEXT_capture.get()
                                    : c.slot == 1 ? battle->TEXT_bait.get()
                                                  : battle->TEXT_blast.get();
        EXPECT_EQ(shown->text(), stockText);
        Seconds(0.3);
        // No close was clicked: the panel goes away by itself once the ad is rewarded.
        EXPECT_EQ(TopName(), "BattlePanel(Clone)");
    }
}

TEST_F(ShowArrowTest, NothingOpensInBulletTimeAndClosingWithoutTheAdChangesNothing) {
    BattlePanel* battle = EnterBattle();
    ASSERT_NE(battle, nullptr);
    Stock() = {0, 0, 0};
    const std::string button = battle->gameObject()->path() + "/bg/content/BulletList/BTN_capture";
    // The stock is empty, so this click would otherwise open the panel. Repeating it at normal
    // speed below shows that the slow time scale alone held it back.
    world->time().timeScale = 0.01;
    ASSERT_TRUE(Click(button));
    EXPECT_EQ(TopName(), "BattlePanel(Clone)");
    world->time().timeScale = 1;

    ASSERT_TRUE(Click(button));
    ASSERT_EQ(TopName(), "ShowArrow(Clone)");
    Seconds(0.3);
    ASSERT_TRUE(Click(std::string(kPanel) + "close"));
    Seconds(0.3);
    EXPECT_EQ(TopName(), "BattlePanel(Clone)");
    EXPECT_EQ(Stock(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ShowArrowTest, AStageCounterOpensItsSlotAndShowsTheRefill) {
    // The menu the counters live in answers for the refill panel.
    world->CreateGameObject("Menu")->AddComponent<UIController>();
    // A counter as the stage panel holds them: a button, a badge and its number.
    engine::Json doc = {
        {"name", "counter"},
        {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}},
        {"children",
         {{{"name", "badge"},
           {"components", {{{"type", "RectTransform"}}}},
           {"children",
            {{{"name", "num"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}}}}};
    engine::GameObject* made = world->InstantiateDocument(doc, Find("UICanvas/bg")->transform(), "counter");
    // Kept inactive while the component is added and its fields are filled in, so that its
    // start-up does not run with null pointers.
    made->SetActive(false);
    auto* counter = made->AddComponent<StartBullet>();
    counter->id = 1;
    counter->bullet = made->GetComponent<engine::Button>();
    counter->shownumber = made->transform()->Find("badge")->gameObject();
    counter->num = made->transform()->Find("badge/num")->gameObject()->GetComponent<engine::Text>();
    // Set before activation, so the counter's first display already sees slot 1 empty and hides
    // the badge.
    Stock() = {2, 0, 2};
    made->SetActive(true);
    Frames(1);
    EXPECT_FALSE(counter->shownumber->activeSelf());

    // Called directly, so this covers the handler and not the hit test on the button.
    counter->OnClick();
    ASSERT_EQ(TopName(), "ShowArrow(Clone)");
    EXPECT_EQ(ShowArrow::id, 1);
    Seconds(0.3);
    ASSERT_TRUE(Click(std::string(kPanel) + "adbut"));
    AdWatched();
    EXPECT_EQ(Stock(), (std::vector<int>{2, 3, 2}));
    // Nothing here refreshes the counter by hand; the reward itself has to bring the badge back
    // and update the number from 0 to 3.
    EXPECT_TRUE(counter->shownumber->activeSelf());
    EXPECT_EQ(counter->num->text(), "3");
}

}  // namespace
}  // namespace reef::test
