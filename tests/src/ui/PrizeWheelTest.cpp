// The two prize wheels on their shipped templates: where a spin lands, the slot a
// turned wheel shows, and that a prize is paid once and only when it may be.
#include <cmath>

#include "SidePanelMenuFixture.h"
#include "engine/core/Transform.h"
#include "src/game/GameManager.h"
#include "src/ui/LuckyWheelPanel.h"
#include "src/ui/TurntablePanel.h"
#include "src/ui/Turntable_table.h"

namespace reef::test {
namespace {

TEST(TurntableSlotTest, WholeDegreeSlotsWithTheRestInSlotZero) {
    struct Case {
        float angle;
        int slot;
    };
    const Case cases[] = {
        {0.0f, 0},
        {50.9f, 0},
        {51.0f, 1},
        {356.9f, 6},
        {357.0f, 0},
        {359.9f, 0},
        // Turns beyond the first are taken off: 800 shows what 80 shows.
        {800.0f, 1},
        {714.0f, 6},
        {-10.0f, 6},
        {-60.0f, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Turntable_table::SlotAt(c.angle, 7), c.slot) << c.angle;
    }
}

class LuckyWheelTest : public SidePanelMenuFixture {
protected:
    LuckyWheelPanel* OpenWheel() { return Open<LuckyWheelPanel>(UIPanelType::LuckyWheelPanel); }
    // The game manager of a stage scene behind the menu, with the test switch as given.
    GameManager* StageGameManager(bool testSwitch) {
        auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->isceshi_ = testSwitch;
        return gm;
    }
    int Amount(LuckyWheelPanel* wheel, int slot) {
        return std::stoi(wheel->list_WheelText[static_cast<size_t>(slot)]->text());
    }
};

TEST_F(LuckyWheelTest, SeededSpinsLandInsideTheSlotTheyDrewAfterTwoHundredFrames) {
    for (uint32_t seed : {1u, 7u, 42u, 2026u, 99991u}) {
        SCOPED_TRACE(seed);
        world.random().InitState(seed);
        LuckyWheelPanel* wheel = OpenWheel();
        ASSERT_NE(wheel, nullptr);
        // Opening spins; two frames have passed. The last of the 200 steps turns by (about) nothing,
        // so the wheel may come to rest on the 199th.
        int frames = 2;
        while (wheel->isRotate && frames < 1000) {
            Frames(1);
            ++frames;
        }
        EXPECT_GE(frames, LuckyWheelPanel::kSpinFrames - 1);
        EXPECT_LE(frames, LuckyWheelPanel::kSpinFrames);
        const float low =
            LuckyWheelPanel::kSlotDegrees * wheel->whichReward + LuckyWheelPanel::kLandingMargin;
        EXPECT_GE(wheel->WheelAngle(), low - 0.5f);
        EXPECT_LE(wheel->WheelAngle(),
                  low + LuckyWheelPanel::kSlotDegrees - 2 * LuckyWheelPanel::kLandingMargin + 0.5f);
        // The wheel shows that angle.
        EXPECT_NEAR(wheel->tr_Wheel->localEulerAngles().z, wheel->WheelAngle(), 0.01f);
        // The amounts are in their slots' ranges; the last pays most.
        for (int slot = 0; slot < LuckyWheelPanel::kSlots; ++slot) {
            EXPECT_GE(Amount(wheel, slot), LuckyWheelPanel::kAmounts[static_cast<size_t>(slot)][0]);
            EXPECT_LE(Amount(wheel, slot), LuckyWheelPanel::kAmounts[static_cast<size_t>(slot)][1]);
        }
        Close(wheel);
    }
}

TEST_F(LuckyWheelTest, TheClaimPaysOnceAfterTheSpinAndOnlyWithTheTestSwitch) {
    StageGameManager(true);
    LuckyWheelPanel* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->btn_AD->gameObject()->activeSelf());
    const int before = SaveData::Instance().Money();
    wheel->btn_ADClick();  // still turning: ignored
    EXPECT_EQ(SaveData::Instance().Money(), before);
    Frames(LuckyWheelPanel::kSpinFrames);
    const int prize = Amount(wheel, wheel->whichReward);
    wheel->btn_ADClick();
    wheel->btn_ADClick();  // pressed again while the panel shrinks away
    EXPECT_EQ(SaveData::Instance().Money(), before + prize);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
}

TEST_F(LuckyWheelTest, WithoutTheTestSwitchThereIsNoClaim) {
    StageGameManager(false);
    LuckyWheelPanel* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->btn_AD->gameObject()->activeSelf());
    Frames(LuckyWheelPanel::kSpinFrames);
    const int before = SaveData::Instance().Money();
    wheel->btn_ADClick();
    EXPECT_EQ(SaveData::Instance().Money(), before);
    EXPECT_EQ(UIManager::Instance()->Top(), wheel);
}

TEST_F(LuckyWheelTest, SpinningAgainKeepsTheAmountsAndOpeningAgainRollsThem) {
    GameManager* gm = StageGameManager(false);
    LuckyWheelPanel* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(gm->isPause);
    Frames(LuckyWheelPanel::kSpinFrames);
    std::vector<int> rolled;
    for (int slot = 0; slot < LuckyWheelPanel::kSlots; ++slot) {
        rolled.push_back(Amount(wheel, slot));
    }
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/LuckyWheelPanel(Clone)/bg/content/btn_Again"));
    EXPECT_TRUE(wheel->isRotate);
    wheel->btn_AgainClick();  // a spin is running: no second one
    Frames(LuckyWheelPanel::kSpinFrames);
    EXPECT_FALSE(wheel->isRotate);
    for (int slot = 0; slot < LuckyWheelPanel::kSlots; ++slot) {
        EXPECT_EQ(Amount(wheel, slot), rolled[static_cast<size_t>(slot)]);
    }
    Close(wheel);
    EXPECT_FALSE(gm->isPause);
    gm->CantMoveScreen = true;
    wheel = OpenWheel();
    std::vector<int> again;
    for (int slot = 0; slot < LuckyWheelPanel::kSlots; ++slot) {
        again.push_back(Amount(wheel, slot));
    }
    EXPECT_NE(again, rolled);
    Close(wheel);
    EXPECT_FALSE(gm->CantMoveScreen);
}

// The turntable pop-up of the shipped menu scene's template, shown over the pop-up canvas.
class TurntableTest : public SidePanelMenuFixture {
protected:
    TurntableTest() {
        // Where the menu scene has it: on the canvas, under the pop-ups.
        engine::GameObject* popup =
            world.Instantiate(world.resources()->LoadPrefab("Prefabs/UI/TurntablePanel"),
                              world.Find("UICanvas/bg")->transform());
        panel = popup->GetComponent<TurntablePanel>();
        Frames(1);
    }
    TurntablePanel* panel = nullptr;
};

TEST_F(TurntableTest, AnAdPaysForOneSpinThatPaysTheSlotUnderThePointerOnce) {
    ASSERT_NE(panel, nullptr);
    panel->show();
    Turntable_table* wheel = panel->turntable.get();
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->moneylist.size(), 7u);
    EXPECT_EQ(wheel->taglist[3]->text(), std::to_string(wheel->moneylist[3]));
    const int before = SaveData::Instance().Money();
    panel->adcallbake();
    EXPECT_TRUE(panel->spinning());
    panel->adcallbake();    // a second reward in the same showing starts nothing
    panel->click_getout();  // nor can the pop-up close while the prize is unpaid
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    int frames = 0;
    while (panel->spinning() && frames < 2000) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(panel->spinning());
    const int slot = Turntable_table::SlotAt(wheel->transform()->localEulerAngles().z, 7);
    EXPECT_EQ(slot, wheel->gettag());
    EXPECT_EQ(SaveData::Instance().Money(), before + wheel->moneylist[static_cast<size_t>(slot)]);
    // It stays a moment on the result, then closes.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    Frames(static_cast<int>(TurntablePanel::kHoldSeconds * 50) + 2);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(SaveData::Instance().Money(), before + wheel->moneylist[static_cast<size_t>(slot)]);
}

TEST_F(TurntableTest, WithoutAnAdTheWheelStaysStillAndLeaveCloses) {
    ASSERT_NE(panel, nullptr);
    engine::LogCapture capture;
    panel->show();
    panel->click_yes();  // no stage scene behind the menu: nobody to show the ad
    EXPECT_FALSE(panel->spinning());
    EXPECT_TRUE(capture.Contains("no game manager"));
    panel->click_getout();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(TurntableTest, APressOnTheCardKeepsItAndOneBesideItCloses) {
    ASSERT_NE(panel, nullptr);
    panel->show();
    Frames(20);
    const std::optional<glm::vec2> bare = BareSpotOn(world.Find("UICanvas/bg/TurntablePanel/panel"));
    ASSERT_TRUE(bare.has_value());
    Press(*bare);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    Press({8, 8});
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace reef::test
