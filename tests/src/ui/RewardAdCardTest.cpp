/*
 * Drives the reward ad card the way a player does, by clicking scene paths and reading label texts
 * after stepping frames. Two tests give RewardAdPresenter a recording callback directly; the last
 * reaches the card through the reward video service and records the listener's calls instead. In
 * both routes the order of the recorded strings is the main result, so clicks and frame steps have
 * to stay in sequence.
 */
#include "UiPanelFixture.h"
#include "engine/ui/Text.h"
#include "src/services/LocalRewardVideoService.h"
#include "src/services/ServiceSdks.h"
#include "src/ui/RewardAdCard.h"

namespace reef::test {
namespace {

constexpr const char* kClose = "RewardAdCard/card/close";
constexpr const char* kAdvert = "RewardAdCard/card/stage";

class RewardAdCardTest : public UiPanelFixture {
protected:
    std::string CloseLabel() {
        return world.Find("RewardAdCard/card/close/label")->GetComponent<engine::Text>()->text();
    }
    std::string Countdown() {
        return world.Find("RewardAdCard/card/countdownPill/countdown")->GetComponent<engine::Text>()->text();
    }
    // Kept in call order with repeats, and cleared by hand between cases because one fixture
    // serves the whole loop.
    std::vector<std::string> outcomes;
    // The callback captures the fixture by pointer. An outcome that is neither Clicked nor Skipped
    // is recorded as "watched".
    std::function<void(AdCardOutcome)> Record() {
        return [this](AdCardOutcome o) {
            outcomes.push_back(o == AdCardOutcome::Clicked   ? "clicked"
                               : o == AdCardOutcome::Skipped ? "skipped"
                                                             : "watched");
        };
    }
};

TEST_F(RewardAdCardTest, CardReportsWhatThePlayerDid) {
    struct Case {
        const char* name;
        bool allowSkip;
        std::vector<const char*> script;  // "advert", "close", "wait" (past the end)
        std::vector<std::string> expected;
    };
    // Clicking the advert does not end the ad: two advert clicks give two "clicked" entries, and
    // the close after the end still adds "watched".
    const Case cases[] = {
        {"skipped early", true, {"close"}, {"skipped"}},
        {"clicked twice then watched",
         true,
         {"advert", "advert", "wait", "close"},
         {"clicked", "clicked", "watched"}},
        {"no skipping: close hidden until the end", false, {"close", "wait", "close"}, {"watched"}},
    };
    for (const Case& c : cases) {
        outcomes.clear();
        world.Service<engine::Environment>().settings.Set("ads.allowSkip", c.allowSkip);
        RewardAdPresenter presenter(world);
        presenter.Present(2.0, Record());
        Frames(2);
        EXPECT_EQ(Countdown(), "广告剩余 2 秒") << c.name;
        if (c.allowSkip) {
            EXPECT_EQ(CloseLabel(), "跳过") << c.name;
        }
        for (const char* step : c.script) {
            // Wrapped in std::string because comparing two const char* values would compare
            // addresses.
            if (std::string(step) == "wait") {
                Frames(110);
                EXPECT_EQ(CloseLabel(), "关闭") << c.name;
            } else {
                // The result of Click is not asserted: with skipping off, the first close has no
                // visible button to hit, and the expected list shows that it reported nothing.
                Click(std::string(step) == "close" ? kClose : kAdvert);
                Frames(1);
            }
        }
        EXPECT_EQ(outcomes, c.expected) << c.name;
        Frames(2);
        EXPECT_EQ(world.Find("RewardAdCard"), nullptr) << c.name << ": the card stayed up";
    }
}

TEST_F(RewardAdCardTest, CountsDownInRealSecondsAndCoversEverything) {
    RewardAdPresenter presenter(world);
    presenter.Present(3.0, Record());
    // With scaled time stopped, the drop from 3 to 2 below can only come from unscaled time.
    world.time().timeScale = 0;  // the game pauses behind the ad
    Frames(2);
    EXPECT_EQ(Countdown(), "广告剩余 3 秒");
    Frames(50);
    EXPECT_EQ(Countdown(), "广告剩余 2 秒");
    // Touches stop at the backdrop.
    EXPECT_EQ(world.Service<engine::UiSystem>().Raycast({5, 5})->name(), "backdrop");
    Frames(110);
    EXPECT_EQ(Countdown(), "奖励已获得");
    EXPECT_TRUE(outcomes.empty());  // nothing is reported until the player closes it
}

// Through the local mediation in a window: the service hears the card in the listener's order.
TEST_F(RewardAdCardTest, ServiceDeliversTheCardsOutcomeInOrder) {
    world.Service<engine::Environment>().headless = false;
    // Set before loading; a one-second ad is over within the 60 frames stepped after the advert
    // click.
    world.Service<engine::Environment>().settings.Set("ads.length", 1.0);
    InstallRewardAdCard(world);
    auto& service = world.Service<ServiceSdks>().rewardVideo();
    std::vector<std::string> heard;
    RewardVideoAdListener l;
    l.onShow = [&] { heard.push_back("show"); };
    l.onClick = [&] { heard.push_back("click"); };
    l.onVideoComplete = [&] { heard.push_back("complete"); };
    l.onRewardVerify = [&](bool, int, const std::string&) { heard.push_back("verify"); };
    l.onSkippedVideo = [&] { heard.push_back("skipped"); };
    l.onClosed = [&] { heard.push_back("closed"); };
    service.SetAdListener(l);
    std::shared_ptr<IRewardVideoAd> ad;
    RewardVideoLoadCallbacks cb;
    cb.onLoaded = [&](std::shared_ptr<IRewardVideoAd> a) { ad = std::move(a); };
    service.LoadRewardVideo({}, cb);
    Frames(60);
    // Stops here if loading handed over no ad, since the next line dereferences it.
    ASSERT_TRUE(ad);
    ad->Show();
    Frames(3);
    ASSERT_TRUE(Click(kAdvert));
    Frames(60);
    ASSERT_TRUE(Click(kClose));
    Frames(5);
    // The close comes after the end of the ad, so "skipped" is absent and "verify" falls between
    // "complete" and "closed".
    EXPECT_EQ(heard, (std::vector<std::string>{"show", "click", "complete", "verify", "closed"}));
}

}  // namespace
}  // namespace reef::test
