/*
 * Drives the rewarded-ad manager frame by frame through start-up, loading, showing, closing and
 * retrying. A test asks for an ad through GameLink, which stores the reward and the placement and
 * then calls the manager; a watched ad comes back through RewardADCallbake, which runs the reward.
 * Outcomes are read from the reward counter, the collected tips, the captured log and the
 * analytics file. Settings must be in place before the step they influence: the first load begins
 * at start-up and another follows a closed showing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Resources.h"
#include "src/core/EventCenter.h"
#include "src/save/SaveData.h"
#include "src/services/LocalRewardVideoService.h"
#include "src/services/ServiceSdks.h"
#include "src/services/tamiroADManager.h"
#include "src/services/tamiroLogManager.h"
#include "tests/src/services/ServicesFixture.h"

namespace reef::test {
namespace {

class RewardAdTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Set after the base SetUp, which loads settings.json. At 0.02 s a frame, a load lasts
        // about 10 frames and a showing about 50, well inside the 100 and 200 frame limits used
        // below.
        settings().Set("ads.loadSeconds", 0.2);
        settings().Set("ads.length", 1.0);
        // The tips' texts come from the shipped interface table.
        world.SetResources(&resources);
        EventCenter::AddListener(EventTypeEnum::ShowTips,
                                 CallBack<std::string>::FromFunction(
                                     [this](std::string text) { tips.push_back(std::move(text)); }));
    }
    void TearDown() override {
        // The listener captures this fixture, and EventCenter is shared between tests, so it has
        // to be dropped before the fixture goes away.
        EventCenter::Reset();
        ServicesTest::TearDown();
    }

    // The two managers on a scene object, as the main scene has them.
    void StartManagers() {
        auto* go = world.CreateGameObject("SDK");
        go->AddComponent<tamiroLogManager>();
        ads = go->AddComponent<tamiroADManager>();
        Step();
    }
    // Waits for both conditions, because a load that failed also ends with the loading flag off
    // but leaves no ad to show.
    void StartAndLoad() {
        StartManagers();
        ASSERT_TRUE(
            RunUntil([&] { return ads->_mediationRewardVideoAd != nullptr && !ads->isLoadingAd; }, 100));
    }
    // The cast is to a reference, so it throws std::bad_cast if some other reward video service is
    // installed.
    LocalRewardVideoService& mediation() {
        return dynamic_cast<LocalRewardVideoService&>(world.Service<ServiceSdks>().rewardVideo());
    }
    void Ask(adtype type) {
        link.Ask([this] { ++rewards; }, type);
    }
    // Collects one result per event in order of sending, so a comparison checks the number of
    // reports as well as their content.
    std::vector<std::string> Results(const std::string& label) const {
        std::vector<std::string> out;
        for (const auto& params : PublisherEvents(label)) {
            out.push_back(params["result"]);
        }
        return out;
    }

    // Set by StartManagers; valid until its scene object is destroyed.
    tamiroADManager* ads = nullptr;
    int rewards = 0;
    std::vector<std::string> tips;
    engine::Resources resources{world, {REEF_ASSETS_DIR}};
};

TEST_F(RewardAdTest, StartUpInitialisesThenLoadsReportingTheStaminaPlacement) {
    StartAndLoad();
    Steps(2);  // cached follows loaded
    const std::vector<std::string> order = {"tamiro开始初始化", "tamiro配置初始化参数", "tamiro调用初始化",
                                            "tamiro初始化完成", "初始化回调事件",       "加载广告"};
    // Matches a subsequence: other entries may lie between the expected ones. If "tamiro初始化完成"
    // were absent, next would stay at 3 although later messages were logged, and the failure text
    // would name that entry.
    size_t next = 0;
    for (const auto& entry : logs.entries()) {
        if (next < order.size() && entry.message == order[next]) {
            ++next;
        }
    }
    EXPECT_EQ(next, order.size()) << "missing or out of order: " << (next < order.size() ? order[next] : "");
    EXPECT_TRUE(logs.Contains("onUserAgree"));

    const auto requests = PublisherEvents("tamiro_game_request");
    ASSERT_EQ(requests.size(), 1u);
    // Nothing has been asked for yet, so GameLink still answers its initial 体力获取 from nowtype();
    // its id is "5".
    EXPECT_EQ(requests[0]["rit_id"], "5");
    const auto sends = PublisherEvents("tamiro_game_send");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]["rit_id"], "5");
    EXPECT_EQ(sends[0]["ad_code"], "2000");
    EXPECT_EQ(sends[0]["result"], "成功");
    EXPECT_TRUE(logs.Contains("OnRewardVideoAdLoad"));
    EXPECT_TRUE(logs.Contains("OnRewardVideoAdCached"));
}

TEST_F(RewardAdTest, ApplicationKeyNeverReachesTheLogOrTheFile) {
    const std::string key(284, 'K');
    settings().Set("publisher.appKey", key);
    StartAndLoad();
    // Proves that the manager did take the key; without this the checks for its absence could pass
    // for a key that was never read.
    EXPECT_EQ(ads->appID, key);
    EXPECT_FALSE(logs.Contains("KKKKKKKK"));
    for (const auto& line : AnalyticsLines()) {
        // Looks for eight characters of the 284, so a shortened key in the file would be found
        // too.
        EXPECT_EQ(line.dump().find("KKKKKKKK"), std::string::npos);
    }
}

TEST_F(RewardAdTest, AskingWhileLoadingOrUnloadedOnlyLogs) {
    StartManagers();
    // With the frame run by StartManagers this makes 7 frames, 0.14 s, which is less than the 0.2
    // s a load takes.
    Steps(6);  // initialised, load under way
    ASSERT_TRUE(ads->isLoadingAd);
    Ask(adtype::复活);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "广告加载中"), 1);
    EXPECT_EQ(link.nowtype(), adtype::复活);
    EXPECT_EQ(PublisherEvents("tamiro_game_button_click").size(), 1u);
    EXPECT_TRUE(PublisherEvents("tamiro_game_show").empty());
    // A showing turns adisload off, so its staying on means the refused request used nothing up.
    EXPECT_TRUE(ads->adisload);

    ASSERT_TRUE(RunUntil([&] { return !ads->isLoadingAd; }, 100));
    // Loading is over and the ad is gone, which leads to the second refusal, with its own log
    // line.
    ads->_mediationRewardVideoAd.reset();
    Ask(adtype::复活);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "广告未加载"), 1);
    EXPECT_EQ(rewards, 0);
    // The player is told, each time, instead of a button that does nothing.
    EXPECT_EQ(tips, (std::vector<std::string>(2, "广告还没准备好，请稍后再试")));
}

// The reward used to be paid on every close, skipped or broken showings too.
TEST_F(RewardAdTest, ShowEndingPathsReleaseOnceReportOnceAndPayOnlyWhatWasWatched) {
    struct Case {
        const char* name;
        const char* setting;  // made true for the show
        // Results expected from tamiro_game_show_end; empty means that no such event is sent.
        std::vector<std::string> showEnd;
        const char* callbackLine;
        // Expected for rewards and for link.closedAds alike: the manager calls the link back for a
        // watched ad and not for the other endings.
        int paid;
        std::vector<std::string> tips;
    };
    const std::vector<Case> cases = {
        {"completed", nullptr, {"成功"}, "onVideoComplete", 1, {}},
        {"skipped", "ads.skip", {"跳过"}, "onSkippedVideo", 0, {"看完整个广告才能获得奖励"}},
        {"video error", "ads.videoError", {}, "onVideoError", 0, {"广告播放失败，本次没有奖励"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAndLoad();
        if (c.setting != nullptr) {
            settings().Set(c.setting, true);
        }
        Ask(adtype::通关多倍奖励);
        EXPECT_EQ(PublisherEvents("tamiro_game_show").size(), 1u);
        EXPECT_FALSE(ads->adisload);
        ASSERT_TRUE(RunUntil([&] { return logs.Contains("onRewardedAdClosed"); }, 200));
        // Twenty frames after the close give a second payment or a surplus reload time to show up
        // in the counts below.
        Steps(20);
        // Closed: handed back once, paid once or not at all, one reload.
        EXPECT_EQ(link.closedAds, c.paid);
        EXPECT_EQ(rewards, c.paid);
        EXPECT_EQ(tips, c.tips);
        // One load from start-up and one after the close.
        EXPECT_EQ(mediation().loadsStarted(), 2);
        EXPECT_EQ(PublisherEvents("tamiro_game_request").size(), 2u);
        EXPECT_EQ(Results("tamiro_game_show_end"), c.showEnd);
        EXPECT_TRUE(logs.Contains(c.callbackLine));
        EXPECT_TRUE(logs.Contains("onRewardedAdClosed"));
        EXPECT_TRUE(ads->adisload);
        // The next ad arrives and can be shown.
        ASSERT_TRUE(RunUntil([&] { return ads->_mediationRewardVideoAd != nullptr; }, 100));

        // A clean world for the next case.
        if (c.setting != nullptr) {
            // The settings outlive the case, so a switch left on would also decide how the next
            // showing ends.
            settings().Set(c.setting, false);
        }
        // Destroyed at once, so the old manager is gone before StartManagers adds the next one and
        // sets ads again.
        world.DestroyImmediate(ads->gameObject());
        rewards = 0;
        tips.clear();
        link.closedAds = 0;
        logs.Clear();
        // Events are counted per case, and AnalyticsLines reads an absent file as no lines.
        std::filesystem::remove(dataDir / AnalyticsFile::kFileName);
        // Each case expects loadsStarted() to be 2, so the count must begin again with a new
        // service.
        world.Service<ServiceSdks>().SetRewardVideo(nullptr);
        world.Service<ServiceSdks>().SetPublisher(nullptr);
    }
}

// The window's card takes over the showing; the player clicks it, then closes it early: no reward.
TEST_F(RewardAdTest, CardInTheWindowReportsClicksAndAnEarlyClose) {
    // Keeps the callback it is given, which lets the test play the player by reporting outcomes
    // itself.
    struct Card : IRewardAdPresenter {
        void Present(double lengthSeconds, std::function<void(AdCardOutcome)> reportTo) override {
            length = lengthSeconds;
            report = std::move(reportTo);
        }
        double length = 0;
        std::function<void(AdCardOutcome)> report;
    } card;
    world.Service<engine::Environment>().headless = false;
    StartAndLoad();
    mediation().SetPresenter(&card);
    Ask(adtype::放置多倍奖励);
    Steps(3);
    // Fatal on failure, because calling an empty std::function would throw.
    ASSERT_TRUE(card.report);
    EXPECT_EQ(card.length, 1.0);
    EXPECT_EQ(rewards, 0);  // no showing ends by itself while a card is up
    // A click is reported but leaves the showing open, so the skip that follows is what ends it.
    card.report(AdCardOutcome::Clicked);
    card.report(AdCardOutcome::Skipped);
    card.report(AdCardOutcome::WatchedToEnd);  // after the close: ignored
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("onRewardedAdClosed"); }, 50));
    Steps(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(tips, std::vector<std::string>{"看完整个广告才能获得奖励"});
    EXPECT_TRUE(logs.Contains("onRewardClick"));
    // A single entry shows that the late WatchedToEnd added no "成功".
    EXPECT_EQ(Results("tamiro_game_show_end"), std::vector<std::string>{"跳过"});
}

TEST_F(RewardAdTest, CompletedAdRecordsPlacementOfTheRequest) {
    StartAndLoad();
    // The ad was loaded under placement "5"; asking for another one now shows that the reports
    // follow the request and not the load.
    Ask(adtype::解锁物品2);
    ASSERT_TRUE(RunUntil([&] { return rewards == 1; }, 200));
    const auto ends = PublisherEvents("tamiro_game_show_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["rit_id"], "7");
    EXPECT_EQ(PublisherEvents("tamiro_game_show")[0]["ad_position"], "免费获取特殊子弹2");
}

TEST_F(RewardAdTest, LoadErrorIsRetriedWithGrowingDelayUntilALoadSucceeds) {
    settings().Set("ads.failLoad", true);
    settings().Set("ads.failCode", 40025);
    StartManagers();
    // A delay above zero marks a failed attempt with the next one waiting.
    ASSERT_TRUE(RunUntil([&] { return ads->retryDelay() > 0; }, 100));
    EXPECT_EQ(ads->retryDelay(), 5);
    const auto failed = PublisherEvents("tamiro_game_send");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["ad_code"], "40025");
    EXPECT_EQ(failed[0]["result"], "失败");
    EXPECT_TRUE(logs.Contains("OnRewardVideoAdError-- code : 40025--message : "));

    std::vector<double> delays;
    for (int attempt = 0; attempt < 7; ++attempt) {
        const int loads = mediation().loadsStarted();
        // The limit is 20000 frames, or 400 s of play, enough for the longest delay of 300 s
        // (15000 frames).
        ASSERT_TRUE(RunUntil([&] { return mediation().loadsStarted() > loads; }, 50 * 400));
        ASSERT_TRUE(RunUntil([&] { return ads->retryDelay() > 0; }, 100));
        delays.push_back(ads->retryDelay());
    }
    // Continues from the first 5 by doubling; 160 would become 320 but is held at 300, and the
    // second 300 shows that it stays there.
    EXPECT_EQ(delays, (std::vector<double>{10, 20, 40, 80, 160, 300, 300}));
    // Each attempt is reported like the first.
    EXPECT_EQ(PublisherEvents("tamiro_game_request").size(), 8u);
    // The first attempt plus the seven in the loop.
    EXPECT_EQ(Results("tamiro_game_send"), std::vector<std::string>(8, "失败"));

    settings().Set("ads.failLoad", false);
    // The last failure left a 300 s delay, so this wait needs the long limit as well.
    ASSERT_TRUE(RunUntil([&] { return ads->_mediationRewardVideoAd != nullptr; }, 50 * 400));
    EXPECT_EQ(ads->retryDelay(), 0);
    EXPECT_EQ(Results("tamiro_game_send").back(), "成功");
    Ask(adtype::体力获取);
    ASSERT_TRUE(RunUntil([&] { return rewards == 1; }, 200));
}

TEST_F(RewardAdTest, SaveUserIdIsHandedToTheSdkOnce) {
    SaveData::Instance().userid = "player-42";
    StartAndLoad();
    auto& sdk = world.Service<ServiceSdks>().publisher();
    EXPECT_EQ(sdk.UserUniqueId(), "player-42");
    EXPECT_EQ(SaveData::Instance().userid, "");
    // A different id makes a second hand-over visible: with userid now empty, setplayerid() must
    // leave the SDK's value alone.
    sdk.SetUserUniqueId("changed-by-sdk");
    ads->setplayerid();
    EXPECT_EQ(sdk.UserUniqueId(), "changed-by-sdk");
    EXPECT_FALSE(logs.Contains("player-42"));
}

}  // namespace
}  // namespace reef::test
