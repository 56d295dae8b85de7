// The small panels around the menu on their shipped templates: the daily gift,
// the rating prompt, the starter offer, the toast, the spinner, and the two small
// widgets the panels build on.
#include "SidePanelMenuFixture.h"
#include "engine/io/Environment.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/ui/JuHuaPanel.h"
#include "src/ui/LayoutElementTween.h"
#include "src/ui/RatePanel.h"
#include "src/ui/RookiePanel.h"
#include "src/ui/ShopPanel.h"
#include "src/ui/TipsPanel.h"
#include "src/ui/UIPanelType.h"
#include "src/ui/taglist.h"

namespace reef::test {
namespace {

// Drives the small pop-ups as a player would: open one, press its buttons by scene path, then read
// the money, guns and dates in the shared SaveData and what is left on the UIManager stack.
// Handlers are also called directly after a press, to show that the guard sits in the handler and
// not only in the hidden button. Panel instances outlive Close, so a pointer from the first Open
// serves later showings too. Clock dates are parsed from ISO text, and text that does not parse
// fails the test. The toast, the spinner and two hand-built widgets are stepped at 50 frames a
// second.
engine::DateTime At(const char* iso) {
    engine::DateTime t;
    EXPECT_TRUE(engine::DateTime::FromIso8601(iso, t)) << iso;
    return t;
}

TEST(DailyGiftRuleTest, TakenTodayByYearAndDayOfYear) {
    struct Case {
        const char* taken;
        const char* today;
        bool taken_today;
    };
    // Days are not compared for equality: in the last row day 365 against day 152 still counts as
    // taken, so in the first, 365 against 1, it is the later year that frees the gift. In the row
    // with 16:00Z, converting to +08:00 would give midnight on 5 July and a new gift too early.
    const Case cases[] = {
        {"2026-12-31T09:00:00+08:00", "2027-01-01T09:00:00+08:00", false},  // a new year, a new gift
        {"2026-07-04T08:00:00+08:00", "2026-07-04T23:59:00+08:00", true},
        {"2026-07-03T23:59:00+08:00", "2026-07-04T00:01:00+08:00", false},
        {"2020-01-01T00:00:00", "2026-07-04T12:00:00+08:00", false},  // a new save's date
        // Each date counts in the local time it carries: both are 4 July where they were read.
        {"2026-07-04T23:30:00+08:00", "2026-07-04T16:00:00Z", true},
        // Kept as written: a clock set back a year counts as taken on a later day of the year.
        {"2027-12-31T09:00:00+08:00", "2026-06-01T09:00:00+08:00", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShopPanel::TakenToday(At(c.taken), At(c.today)), c.taken_today)
            << c.taken << " / " << c.today;
    }
}

class PromptsTest : public SidePanelMenuFixture {
protected:
    // The switch is set before the frame runs, so whatever the manager does in it already sees the
    // value. Call this before opening a panel: the extra buttons are shown or hidden by the switch
    // as the panel opens.
    GameManager* StageGameManager(bool testSwitch) {
        auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->isceshi_ = testSwitch;
        Frames(1);
        return gm;
    }
};

// A press on a card, away from its controls, leaves the panel open: only a press beside the
// card reaches the dimmed background that closes it.
TEST_F(PromptsTest, APressOnTheCardItselfKeepsThePanelOpen) {
    for (const UIPanelType type :
         {UIPanelType::Setting, UIPanelType::RankPanel, UIPanelType::PlayerInfoPanel,
          UIPanelType::LuckyWheelPanel, UIPanelType::OnlineRevenuePanel, UIPanelType::GetStrengthPanel,
          UIPanelType::DailyGiftPanel, UIPanelType::RatePanel, UIPanelType::RookiePanel}) {
        SCOPED_TRACE(UIPanelTypeName(type));
        UIBase* panel = Open<UIBase>(type);
        ASSERT_NE(panel, nullptr);
        Frames(20);  // grown in
        // Measured only once the card has its full size, since the spot is a screen position and
        // would be off on a growing card.
        const std::optional<glm::vec2> bare = BareSpotOn(panel->content()->gameObject());
        ASSERT_TRUE(bare.has_value()) << "no bare spot on the card takes a press";
        Press(*bare);
        EXPECT_EQ(UIManager::Instance()->Top(), panel);
        Close(panel);
    }
}

TEST_F(PromptsTest, TheDailyGiftPaysOnceADayAndAgainOnNewYearsDay) {
    fakeClock->Set(At("2026-12-31T20:00:00+08:00"));
    const int before = SaveData::Instance().Money();
    auto* gift = Open<ShopPanel>(UIPanelType::DailyGiftPanel);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->btn_Free->gameObject()->activeSelf());
    EXPECT_FALSE(gift->obj_Received->activeSelf());
    EXPECT_FALSE(gift->btn_AdFree->gameObject()->activeSelf())
        << "the extra gift pays only with the test switch";
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/DailyGiftPanel(Clone)/bg/content/buttons/btn_Free"));
    gift->FreeClick();  // a second press in the same day
    EXPECT_EQ(SaveData::Instance().Money(), before + ShopPanel::kDailyGift);
    EXPECT_FALSE(gift->btn_Free->gameObject()->activeSelf());
    EXPECT_TRUE(gift->obj_Received->activeSelf());
    EXPECT_EQ(SaveData::Instance().gotDailyFreeGift, fakeClock->Now());
    Close(gift);

    fakeClock->Set(At("2027-01-01T08:00:00+08:00"));
    Open<ShopPanel>(UIPanelType::DailyGiftPanel);
    // Only twelve hours after the first gift, yet it is due again: the date decides, not the time
    // passed.
    EXPECT_TRUE(gift->btn_Free->gameObject()->activeSelf());
    gift->FreeClick();
    EXPECT_EQ(SaveData::Instance().Money(), before + 2 * ShopPanel::kDailyGift);
}

TEST_F(PromptsTest, TheExtraGiftOnlyWithTheTestSwitchShowsWhatItPaid) {
    StageGameManager(true);
    const int before = SaveData::Instance().Money();
    auto* gift = Open<ShopPanel>(UIPanelType::DailyGiftPanel);
    ASSERT_TRUE(gift->btn_AdFree->gameObject()->activeSelf());
    gift->AdFreeClick();
    const int paid = SaveData::Instance().Money() - before;
    EXPECT_GE(paid, ShopPanel::kAdGiftMin);
    EXPECT_LE(paid, ShopPanel::kAdGiftMax);
    EXPECT_EQ(gift->obj_MoneyTween->text(), "+" + std::to_string(paid));
    EXPECT_TRUE(gift->obj_MoneyTween->gameObject()->activeSelf());
    Frames(100);  // it shows for a moment only
    EXPECT_FALSE(gift->obj_MoneyTween->gameObject()->activeSelf());
}

TEST_F(PromptsTest, RatingOpensTheStorePageAndOnlyTheRewardPagePaysOnce) {
    auto& settings = world.Service<engine::Environment>().settings;
    settings.Set("packageName", "com.example.reefhunt");
    settings.Set("storeUrlPattern", "https://play.google.com/store/apps/details?id={package}");
    GameManager* gm = StageGameManager(false);
    gm->SetGetTrophy(true);
    const int before = SaveData::Instance().Money();
    auto* rate = Open<RatePanel>(UIPanelType::RatePanel);
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(gm->GetTrophy()) << "asking clears the trophy flag, as it always did";
    EXPECT_EQ(rate->StoreUrl(), "https://play.google.com/store/apps/details?id=com.example.reefhunt");
    EXPECT_TRUE(rate->RateObj->activeSelf());
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/RatePanel(Clone)/bg/content/RateObj/btn_Yes"));
    EXPECT_TRUE(SaveData::Instance().RatedGame);
    EXPECT_EQ(SaveData::Instance().Money(), before) << "rating alone pays nothing";
    // Yes swaps the question for the reward page within the same panel; the payment waits for the
    // second button.
    EXPECT_FALSE(rate->RateObj->activeSelf());
    EXPECT_TRUE(rate->RewardObj->activeSelf());
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/RatePanel(Clone)/bg/content/RewardObj/btn_Get"));
    rate->GetClick();  // pressed again while it closes
    // Two calls, one reward: the press that pays also pops the panel, and the later call must find
    // nothing left to pay.
    EXPECT_EQ(SaveData::Instance().Money(), before + RatePanel::kReward);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);

    // A package setting that is no package id gives no address to open.
    engine::LogCapture capture;
    settings.Set("packageName", "x&id=other");
    // StoreUrl reads the settings at each call, so the panel needs no reopening. Put into the
    // pattern, this value would end in id=x&id=other, a second id parameter; the result is an
    // empty string and a log line instead.
    EXPECT_EQ(rate->StoreUrl(), "");
    EXPECT_TRUE(capture.Contains("no store page"));
}

TEST_F(PromptsTest, LaterClosesTheRatingQuestionWithoutMarkingTheGameRated) {
    auto* rate = Open<RatePanel>(UIPanelType::RatePanel);
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/RatePanel(Clone)/bg/content/RateObj/btn_No"));
    EXPECT_FALSE(SaveData::Instance().RatedGame);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    Frames(20);
    // The next asking starts on the question again.
    Open<RatePanel>(UIPanelType::RatePanel);
    EXPECT_TRUE(rate->RateObj->activeSelf());
    EXPECT_FALSE(rate->RewardObj->activeSelf());
}

TEST_F(PromptsTest, TheStarterOfferShowsItsGunAndGrantsItOnlyWithTheTestSwitch) {
    SaveData& save = SaveData::Instance();
    save.List_WeaponGot.Clear();
    save.List_WeaponGot.Add(1);
    save.nowSelectWeapon = 1;
    auto* offer = Open<RookiePanel>(UIPanelType::RookiePanel);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->text_Name->text(), "珊瑚猎手");
    EXPECT_NE(offer->text_Bullet->text().find("22"), std::string::npos);
    EXPECT_FALSE(offer->btn_AdFree->gameObject()->activeSelf());
    offer->AdFreeClick();
    EXPECT_FALSE(save.List_WeaponGot.Contains(2));
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/RookiePanel(Clone)/bg/content/buttons/btn_No"));
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    Frames(20);

    StageGameManager(true);
    // The first showing had hidden the button; opening again looks at the switch anew, which is
    // why the manager is made just before.
    Open<RookiePanel>(UIPanelType::RookiePanel);
    ASSERT_TRUE(Click("UICanvas/bg/PopPanel/RookiePanel(Clone)/bg/content/buttons/btn_AdFree"));
    offer->AdFreeClick();  // again while it closes
    EXPECT_EQ(save.List_WeaponGot.Count(), 2);
    EXPECT_TRUE(save.List_WeaponGot.Contains(2));
    EXPECT_EQ(save.nowSelectWeapon, 2);
}

TEST_F(PromptsTest, AnOfferOfAGunTheTablesLackShowsNothingAndGrantsNothing) {
    engine::LogCapture capture;
    StageGameManager(true);
    // SetDic makes the instance without showing it. That leaves a gap to change WeaponIndex before
    // PushPanel, when the panel looks its gun up and fills the text.
    UIManager::Instance()->SetDic(UIPanelType::RookiePanel);
    auto* offer = dynamic_cast<RookiePanel*>(UIManager::Instance()->GetPanel(UIPanelType::RookiePanel));
    ASSERT_NE(offer, nullptr);
    offer->WeaponIndex = 9999;
    UIManager::Instance()->PushPanel(UIPanelType::RookiePanel);
    Frames(2);
    EXPECT_TRUE(capture.Contains("no gun 9999"));
    EXPECT_EQ(offer->text_Name->text(), "");
}

TEST_F(PromptsTest, ANewToastWhileOneIsUpStartsTheRiseAgainWithTheNewText) {
    // tipsStr is static and read while the toast is pushed, so the text has to be set first.
    auto show = [&](const char* text) {
        TipsPanel::tipsStr = text;
        UIManager::Instance()->PushTips(UIPanelType::TipsPanel, false);
    };
    show("金币不足");
    auto* tips = dynamic_cast<TipsPanel*>(UIManager::Instance()->GetUI(UIPanelType::TipsPanel));
    ASSERT_NE(tips, nullptr);
    auto* rt = dynamic_cast<engine::RectTransform*>(tips->transform());
    // Half way through the fade of the first...
    Frames(62);
    // 62 frames are 1.24 s: the rise took the first 50, and the 0.5 s fade has run for 12 of its
    // 25.
    const float fadingAt = rt->anchoredPosition().y;
    show("体力不足");
    EXPECT_EQ(tips->tipsText->text(), "体力不足");
    Frames(2);
    EXPECT_LT(rt->anchoredPosition().y, fadingAt) << "the rise starts over from below";
    // ...the first's fade is gone: the second rises whole and stays shown to its own end.
    Frames(45);
    // 47 frames into the second toast, three short of the end of its rise. The first one's fade
    // had 13 frames left; had it gone on, the toast would have been shrunk to nothing by now.
    EXPECT_EQ(tips->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(tips->tipsText->alpha(), 1.0f);
    EXPECT_NEAR(rt->anchoredPosition().y, 190.0f, 10.0f);
}

class SpinnerTest : public SidePanelMenuFixture {
protected:
    SpinnerTest() {
        world.Instantiate(world.resources()->LoadPrefab("Prefabs/UI/JuHuaPanel"), nullptr);
        Frames(1);
    }
    bool Shown() {
        // The search includes inactive objects, because a closed spinner is switched off, not
        // destroyed; no spinner at all counts as not shown.
        auto all = world.FindObjectsOfType<JuHuaPanel>(true);
        return !all.empty() && all.front()->gameObject()->activeSelf();
    }
};

TEST_F(SpinnerTest, ItTurnsUntilClosedOrForSixSecondsAtMost) {
    EXPECT_FALSE(Shown());
    JuHuaPanel::Show(world);
    EXPECT_TRUE(Shown());
    auto* spinner = world.FindObjectsOfType<JuHuaPanel>(true).front();
    Frames(10);
    // Ten frames turn it by -20 degrees, 2 a frame, which Euler angles read back as 340.
    EXPECT_NEAR(spinner->JuHua->localEulerAngles().z, 360.0f - 20.0f, 0.1f);
    JuHuaPanel::Close(world);
    EXPECT_FALSE(Shown());
    JuHuaPanel::Show(world);
    EXPECT_NEAR(spinner->JuHua->localEulerAngles().z, 0.0f, 0.1f) << "each showing starts upright";
    Frames(static_cast<int>(JuHuaPanel::kShownSeconds * 50) - 5);
    // Counted from the second Show. Had the 10 frames of the first showing been carried over, the
    // limit would have passed: 10 plus the full time less 5.
    EXPECT_TRUE(Shown());
    Frames(10);
    EXPECT_FALSE(Shown());
}

class SmallWidgetsTest : public UiPanelFixture {};

TEST_F(SmallWidgetsTest, LayoutElementTweenEasesThePreferredSizeAndSnaps) {
    engine::GameObject* row = world.CreateGameObject("row");
    auto* element = row->AddComponent<engine::LayoutElement>();
    element->preferredWidth = 100;
    element->preferredHeight = 50;
    auto* tween = row->AddComponent<LayoutElementTween>();
    tween->UpdateSize({200, 50}, 4);
    Frames(1);
    EXPECT_NEAR(element->preferredWidth, 100 + 100 * 0.08f, 1e-3f);  // 1/50 s x 4 of the way
    Frames(200);
    // Each frame covers 8 percent of what is left: 108, then 115.36, and so on. Such steps close
    // in on 200 without landing on it, so the exact comparison needs the final snap.
    EXPECT_EQ(element->preferredWidth, 200.0f) << "snapped, not creeping for ever";
    tween->SetPreferredSize({80, 40});
    EXPECT_EQ(element->preferredWidth, 80.0f);
    EXPECT_EQ(element->preferredHeight, 40.0f);
}

TEST_F(SmallWidgetsTest, ATabGroupNumbersItsTabsAndOpensOneAtATime) {
    std::vector<UITag*> tabs;
    for (const char* name : {"guns", "ammo", "extras"}) {
        tabs.push_back(world.CreateGameObject(name)->AddComponent<UITag>());
    }
    taglist group;
    std::vector<int> opened;
    group.click = [&](int id) { opened.push_back(id); };
    for (UITag* t : tabs) {
        group.addtag(t);
    }
    // Ids follow the order of adding, from 0, so the third tab gets 2.
    EXPECT_EQ(tabs[2]->id, 2);
    tabs[1]->useval(tabs[1]->id);  // what a press on the tab does
    // One entry only, so adding tabs opens none. addtag has tied the tab's useval to the group,
    // which marks that tab, clears the others and calls click with the id.
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_FALSE(tabs[0]->isuse);
    EXPECT_TRUE(tabs[1]->isuse);
    EXPECT_FALSE(tabs[2]->isuse);
    // Opening from code takes the same route: click is called too, and the tab that was open is
    // cleared.
    group.open(2);
    EXPECT_EQ(opened, (std::vector<int>{1, 2}));
    EXPECT_FALSE(tabs[1]->isuse);
    EXPECT_TRUE(tabs[2]->isuse);
}

}  // namespace
}  // namespace reef::test
