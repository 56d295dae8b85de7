// Stamina and the online revenue as the home screen shows and pays them, on the
// shipped templates and a fake clock.
#include "SidePanelMenuFixture.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData2.h"
#include "src/ui/GetStrengthPanel.h"
#include "src/ui/OnlineRevenuePanel.h"

namespace reef::test {
namespace {

// Pays out time-based rewards on a clock the test moves itself, so minutes of waiting take no real
// time. Tests set the save's points and stamp, let the menu or a panel act, and compare the save
// with the labels.
class TimedRewardsTest : public SidePanelMenuFixture {
protected:
    void SetStamina(int points, int minutesAgo) {
        SaveData& save = SaveData::Instance();
        save.strength = points;
        save.lastgetstrength = fakeClock->Now();
        save.lastgetstrength.utc -= std::chrono::minutes(minutesAgo);
    }
    GameManager* StageGameManager(bool testSwitch) {
        auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->isceshi_ = testSwitch;
        Frames(1);
        return gm;
    }
};

TEST_F(TimedRewardsTest, StaminaRegainsAPointEveryTenMinutesUpToTheCapAndShowsTheWait) {
    struct Case {
        int points;
        int minutesAgo;
        int secondsLater;  // after the first step
        int expected;
        const char* wait;  // the countdown to the next point
    };
    // A point takes ten minutes. From 27 points and 25 minutes, 20 minutes become two points and
    // the other five stay counted, so the wait is 05:00. With 28 the same two points reach the cap
    // and nothing is left to wait for.
    const Case cases[] = {
        {28, 0, 90, 28, "08:30"}, {28, 25, 0, 30, "已满"},    // two points, the cap drops the rest
        {27, 25, 0, 29, "05:00"}, {0, 10000, 0, 30, "已满"},  // long closed
        {12, 9, 61, 13, "09:59"},  // the tenth minute passes: a point, and the next ten begin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " / " + std::to_string(c.minutesAgo));
        fakeClock->Set(Now());
        SetStamina(c.points, c.minutesAgo);
        // The first call settles the minutes already passed and the second sees only the added
        // seconds: in the last case 9 minutes plus 61 seconds make one point and leave one second
        // of the next interval, hence 09:59.
        menu->UpdateStrength();
        fakeClock->AdvanceSeconds(c.secondsLater);
        menu->UpdateStrength();
        EXPECT_EQ(SaveData::Instance().strength, c.expected);
        EXPECT_EQ(TextAt("Menu/strength"), std::to_string(c.expected) + "/30");
        EXPECT_EQ(TextAt("Menu/strengthTime"), c.wait);
    }
}

TEST_F(TimedRewardsTest, APointSpentFromAFullBarStaysSpent) {
    // Full for hours: the regeneration clock last moved when the bar filled.
    SetStamina(30, 600);
    menu->UpdateStrength();
    // Spending from a full bar has to restart the clock; with the old stamp ten hours would count
    // as waiting and the point would return at once.
    ASSERT_TRUE(SaveData2::Instance().UseStrength(1));
    Frames(1);
    menu->UpdateStrength();
    EXPECT_EQ(SaveData::Instance().strength, 29);
    EXPECT_EQ(TextAt("Menu/strengthTime"), "10:00");
    fakeClock->AdvanceSeconds(10 * 60 + 1);
    menu->UpdateStrength();
    EXPECT_EQ(SaveData::Instance().strength, 30);
}

TEST_F(TimedRewardsTest, TheStaminaAdGivesTenButNeverPastTheCap) {
    struct Case {
        int before;
        int after;
    };
    for (const Case c : {Case{25, 30}, Case{0, 10}, Case{30, 30}, Case{19, 29}}) {
        SetStamina(c.before, 0);
        auto* panel = Open<GetStrengthPanel>(UIPanelType::GetStrengthPanel);
        ASSERT_NE(panel, nullptr);
        // Calls the reward callback directly, so no ad has to run. From 25 ten more would be 35,
        // and the cap leaves 30.
        panel->adcallbake();
        EXPECT_EQ(SaveData::Instance().strength, c.after) << c.before;
        EXPECT_EQ(TextAt("Menu/strength"), std::to_string(c.after) + "/30");
        EXPECT_EQ(UIManager::Instance()->Top(), nullptr) << "the reward closes the panel";
        Frames(20);
    }
}

TEST_F(TimedRewardsTest, StaminaPanelClosesByItsButtonAndBesideTheCard) {
    Open<GetStrengthPanel>(UIPanelType::GetStrengthPanel);
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/GetStrengthPanel(Clone)/bg/content/close"));
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    Frames(20);
    Open<GetStrengthPanel>(UIPanelType::GetStrengthPanel);
    auto& ui = world.Service<engine::UiSystem>();
    ui.InjectPress({60, 60});  // a corner of the dimmed screen, beside the card
    ui.InjectRelease({60, 60});
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
}

TEST_F(TimedRewardsTest, CollectingPaysTheRevenueOnceAndZeroStillCloses) {
    GameManager* gm = StageGameManager(false);
    const int before = SaveData::Instance().Money();
    gm->OnlineRevenue = 460;
    auto* panel = Open<OnlineRevenuePanel>(UIPanelType::OnlineRevenuePanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text_Money->text(), "460");
    EXPECT_FALSE(panel->btn_AD->gameObject()->activeSelf()) << "the double pays only with the test switch";
    // Without the test switch the doubling handler must pay nothing even when called directly,
    // past the hidden button.
    panel->btn_YesClick();
    EXPECT_EQ(SaveData::Instance().Money(), before);
    panel->btn_NoClick();
    // The first call pays 460 and zeroes the revenue, so a second press during the closing adds
    // nothing.
    panel->btn_NoClick();  // again while it closes
    EXPECT_EQ(SaveData::Instance().Money(), before + 460);
    EXPECT_EQ(gm->OnlineRevenue, 0);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    Frames(20);

    Open<OnlineRevenuePanel>(UIPanelType::OnlineRevenuePanel);
    // The pointer from the first opening is still used here: the panel object is kept and shown
    // again, so its text has to be refreshed on each opening.
    EXPECT_EQ(panel->text_Money->text(), "0");
    panel->btn_NoClick();
    EXPECT_EQ(SaveData::Instance().Money(), before + 460);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
}

TEST_F(TimedRewardsTest, WithTheTestSwitchTheDoubleCollectPaysTwice) {
    GameManager* gm = StageGameManager(true);
    const int before = SaveData::Instance().Money();
    gm->OnlineRevenue = 320;
    auto* panel = Open<OnlineRevenuePanel>(UIPanelType::OnlineRevenuePanel);
    ASSERT_TRUE(panel->btn_AD->gameObject()->activeSelf());
    // Goes through the button itself this time; 320 is paid twice, 640 in all, and the revenue is
    // cleared.
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/OnlineRevenuePanel(Clone)/bg/content/buttons/btn_AD"));
    EXPECT_EQ(SaveData::Instance().Money(), before + 640);
    EXPECT_EQ(gm->OnlineRevenue, 0);
}

}  // namespace
}  // namespace reef::test
