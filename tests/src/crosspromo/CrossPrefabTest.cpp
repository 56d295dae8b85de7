// The promotion widget over a cache the module filled from a real server:
// its layout per orientation, the playing video and moving icons, the
// countdown before it can close, and the download button.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "src/GameTypes.h"
#include "src/core/EventCenter.h"
#include "src/crosspromo/CrossPrefab.h"
#include "src/crosspromo/CrossPromoTrigger.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "tests/src/crosspromo/CrossFixture.h"
#include "tests/support/RecordingPorts.h"

namespace reef::test {
namespace {

void RegisterWholeGame(engine::ComponentRegistry& registry) {
    engine::RegisterRenderTypes(registry);
    engine::RegisterUiTypes(registry);
    RegisterGameTypes(registry);
}

class CrossPrefabTest : public CrossFixture {
protected:
    CrossPrefabTest() {
        typeSetUp = RegisterWholeGame;
        InstallService();
        std::string error;
        EXPECT_TRUE(service.LoadMedia(REEF_CROSS_MEDIA_DIR, error)) << error;
    }

    // A run whose cache holds the three generated games.
    CrossRun& ReadyRun(int width = 1280, int height = 720) {
        CrossRun& r = StartRun();
        r.world.screen().width = width;
        r.world.screen().height = height;
        r.StartManager();
        EXPECT_TRUE(r.RunUntil([&] { return r.manager->AllUnpacked() && !r.manager->busy(); }));
        return r;
    }

    CrossPrefab* Open(CrossRun& r, CrossCampaign campaign) {
        CrossPrefab* widget = r.manager->ShowPrefab(campaign);
        EXPECT_NE(widget, nullptr);
        if (widget != nullptr) {
            widget->completed.AddListener([this](CrossCampaign c) { completions.push_back(c); });
        }
        r.Frames(1);
        return widget;
    }

    std::string Layout(const CrossPrefab& w) const {
        return w.crossScreenEnum == CrossScreenEnum::Horizontal ? "Horizontal" : "Vertical";
    }

    std::vector<CrossCampaign> completions;
};

TEST_F(CrossPrefabTest, TheScreenShapeChoosesTheLayout) {
    struct Case {
        int width, height;
        CrossScreenEnum screen;
        glm::vec2 reference;
        float match;
    };
    const Case cases[] = {
        {1280, 720, CrossScreenEnum::Horizontal, {1280, 720}, 1},
        {720, 1280, CrossScreenEnum::Vertical, {720, 1280}, 0},
        // A square screen counts as horizontal; the layout then fits its width.
        {900, 900, CrossScreenEnum::Horizontal, {1280, 720}, 0},
        // A portrait window wider than 9:16 fits the height.
        {540, 720, CrossScreenEnum::Vertical, {720, 1280}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CrossRun& r = ReadyRun(c.width, c.height);
        CrossPrefab* w = Open(r, CrossCampaign::interstitial);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->crossScreenEnum, c.screen);
        const bool horizontal = c.screen == CrossScreenEnum::Horizontal;
        EXPECT_TRUE(w->Prefab->activeSelf());
        EXPECT_EQ(w->Prefab.get(), (horizontal ? w->HorizontalPrefab : w->VerticalPrefab).get());
        EXPECT_FALSE((horizontal ? w->VerticalPrefab : w->HorizontalPrefab)->activeSelf());
        const auto* scaler = w->GetComponent<engine::CanvasScaler>();
        EXPECT_EQ(scaler->referenceResolution, c.reference);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
        run.reset();
        fs::remove_all(dataDir);
    }
}

TEST_F(CrossPrefabTest, TheVideoPlaysAndEveryIconMoves) {
    CrossRun& r = ReadyRun();
    CrossPrefab* w = Open(r, CrossCampaign::interstitial);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->showable(), (std::vector<int>{0, 1, 2}));
    ASSERT_GE(w->videoSetNum, 0);
    EXPECT_EQ(w->text_Title->text(), w->packageNeeds[static_cast<size_t>(w->videoSetNum)].game_name);
    EXPECT_FALSE(w->VideoMask->activeSelf());
    const uint64_t shownAtOpen = w->Video->frame();
    r.Frames(50);
    EXPECT_TRUE(w->Video->isPlaying());
    EXPECT_GT(w->Video->frame(), shownAtOpen + 20);
    ASSERT_EQ(w->crossGifItems.size(), 3u);
    for (const auto& item : w->crossGifItems) {
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->MyIcon()->gameObject()->activeInHierarchy());
        // Eight frames at 0.1 s and a pause: a second shows them all once.
        EXPECT_GE(item->framesShown(), 9u);
    }
    // The marker of the game playing is the one shown.
    EXPECT_TRUE(w->crossGifItems[static_cast<size_t>(w->videoSetNum)]->MySelect()->activeSelf());
}

TEST_F(CrossPrefabTest, ItClosesOnlyAfterItsCountdownAndCallsBackOnce) {
    struct Case {
        CrossCampaign campaign;
        int seconds;
    };
    for (const Case& c : {Case{CrossCampaign::interstitial, 5}, Case{CrossCampaign::reward, 25}}) {
        SCOPED_TRACE(CrossCampaignName(c.campaign));
        completions.clear();
        CrossRun& r = ReadyRun();
        CrossPrefab* w = Open(r, c.campaign);
        ASSERT_NE(w, nullptr);
        engine::Ref<CrossPrefab> widget(w);
        EXPECT_EQ(w->Text_CountDown->text(), std::to_string(c.seconds));
        EXPECT_FALSE(w->btn_Close->gameObject()->activeSelf());
        // A second before the end: still counting, nothing to close with.
        r.Frames((c.seconds - 1) * 50);
        EXPECT_EQ(w->Text_CountDown->text(), "1");
        EXPECT_GT(w->Image_CountDown->fillAmount(), 0.0f);
        EXPECT_LT(w->Image_CountDown->fillAmount(), 0.25f);
        EXPECT_FALSE(w->btn_Close->gameObject()->activeSelf());
        w->ClosePrefab();
        r.Frames(1);
        ASSERT_TRUE(widget);
        EXPECT_TRUE(completions.empty());
        r.Frames(60);
        EXPECT_FALSE(w->Image_CountDown->gameObject()->activeSelf());
        ASSERT_TRUE(w->btn_Close->gameObject()->activeSelf());
        ASSERT_TRUE(engine::ClickWidget(r.world, "CrossCanvas/" + Layout(*w) + "/panel/close"));
        r.Frames(1);
        // A second close in the frame it goes calls nothing more.
        if (widget) {
            widget->ClosePrefab();
        }
        r.Frames(1);
        EXPECT_FALSE(widget);
        EXPECT_EQ(completions, std::vector<CrossCampaign>{c.campaign});
        run.reset();
        fs::remove_all(dataDir);
    }
}

TEST_F(CrossPrefabTest, DownloadReportsAndOpensTheGameSelectedAtThatMoment) {
    CrossRun& r = ReadyRun();
    r.world.Service<engine::Environment>().settings.Set("crossPromoAppName", "reefhunt");
    CrossPrefab* w = Open(r, CrossCampaign::reward);
    ASSERT_NE(w, nullptr);
    const int first = w->videoSetNum;
    const int other = (first + 1) % 3;
    // Tapping the game already playing changes nothing.
    const uint64_t before = w->Video->frame();
    const std::string base = "CrossCanvas/" + Layout(*w) + "/panel/";
    ASSERT_TRUE(
        engine::ClickWidget(r.world, w->crossGifItems[static_cast<size_t>(first)]->MyButton()->path()));
    r.Frames(5);
    EXPECT_EQ(w->videoSetNum, first);
    EXPECT_GT(w->Video->frame(), before);
    // The player picks another game by its icon, then downloads.
    ASSERT_TRUE(
        engine::ClickWidget(r.world, w->crossGifItems[static_cast<size_t>(other)]->MyButton()->path()));
    r.Frames(1);
    EXPECT_EQ(w->videoSetNum, other);
    EXPECT_TRUE(w->crossGifItems[static_cast<size_t>(other)]->MySelect()->activeSelf());
    EXPECT_FALSE(w->crossGifItems[static_cast<size_t>(first)]->MySelect()->activeSelf());
    ASSERT_TRUE(engine::ClickWidget(r.world, base + "download"));
    const CrossPackageNeed& game = w->packageNeeds[static_cast<size_t>(other)];
    ASSERT_TRUE(r.RunUntil([&] { return !service.clicks().empty(); }));
    const auto click = service.clicks().front();
    EXPECT_EQ(click.app_name, game.adjust_name);
    EXPECT_EQ(click.media_source, "reefhunt");
    EXPECT_EQ(click.campaign, "reward");
    EXPECT_EQ(click.os, "android");
    ASSERT_EQ(r.opened.size(), 1u);
    EXPECT_EQ(r.opened[0], "https://play.google.com/store/apps/details?id=" + game.package_name);
}

TEST_F(CrossPrefabTest, AGameWithoutAVideoIsSkippedAndWithNothingToShowTheWidgetStaysShut) {
    CrossRun& r = ReadyRun();
    fs::remove_all(dataDir / "Video" / "Coral Quest");
    fs::create_directories(dataDir / "Video" / "Coral Quest");
    CrossPrefab* w = Open(r, CrossCampaign::interstitial);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->showable(), (std::vector<int>{1, 2}));
    EXPECT_NE(w->videoSetNum, 0);
    w->ClickGif(0);
    EXPECT_NE(w->videoSetNum, 0);
    r.world.DestroyImmediate(w->gameObject());
    for (const char* game : {"Deep- Abyss Hunter", "Kelp Garden"}) {
        fs::remove_all(dataDir / "Gif" / game);
    }
    engine::LogCapture logs;
    EXPECT_EQ(r.manager->ShowPrefab(CrossCampaign::interstitial), nullptr);
    EXPECT_TRUE(logs.Contains("广告未准备好"));
}

TEST_F(CrossPrefabTest, AWonStageOpensItBackHomeAtMostOnceInFiveMinutes) {
    CrossRun& r = ReadyRun();
    auto* trigger = r.manager->gameObject()->AddComponent<CrossPromoTrigger>();
    GameManager* gm = GameManager::Instance();
    auto widget = [&] { return r.world.FindObjectOfType<CrossPrefab>(); };
    // As the game goes: the next stage's scene (a new game manager, in Menu) comes in behind
    // the results, and the results say when the player leaves them.
    auto winAndGoHome = [&] {
        gm->gameState = GameState::Battle;
        r.Frames(30);
        gm->gameState = GameState::Success;
        r.Frames(5);
        gm->gameState = GameState::Menu;
        r.Frames(100);
        EXPECT_EQ(widget(), nullptr) << "not over the results";
        EventCenter::Broadcast(EventTypeEnum::WonStageLeft);
    };
    // A lost stage, or a win whose results are still up, opens nothing.
    gm->gameState = GameState::Fail;
    r.Frames(30);
    gm->gameState = GameState::Menu;
    r.Frames(200);
    gm->gameState = GameState::Success;
    r.Frames(5);
    gm->gameState = GameState::Menu;
    r.Frames(200);
    EXPECT_EQ(widget(), nullptr);
    // A stage left for the next one at once opens nothing either.
    winAndGoHome();
    r.Frames(10);
    gm->gameState = GameState::Battle;
    r.Frames(200);
    EXPECT_EQ(widget(), nullptr);
    // Back home after a win: a moment later, as an interstitial.
    winAndGoHome();
    r.Frames(static_cast<int>(CrossPromoTrigger::kDelaySeconds * 50) - 5);
    EXPECT_EQ(widget(), nullptr);
    r.Frames(10);
    ASSERT_NE(widget(), nullptr);
    EXPECT_EQ(widget()->crossCampaign, CrossCampaign::interstitial);
    r.world.DestroyImmediate(widget()->gameObject());
    // The next win within five minutes shows nothing; one after them does.
    winAndGoHome();
    r.Frames(200);
    EXPECT_EQ(widget(), nullptr);
    r.Frames(5 * 60 * 50);
    winAndGoHome();
    r.Frames(200);
    EXPECT_NE(widget(), nullptr);
    EXPECT_EQ(trigger->shown(), 2);
}

TEST_F(CrossPrefabTest, AQuestionOnTheMenuIsAnsweredBeforeTheWidgetOpens) {
    // The menu with the rating question open over home.
    RecordingMainMenu menu;
    menu.asking = true;
    CrossRun& r = ReadyRun();
    r.world.Service<Ports>().Install<IMainMenu>(&menu);
    r.manager->gameObject()->AddComponent<CrossPromoTrigger>();
    GameManager* gm = GameManager::Instance();
    auto widget = [&] { return r.world.FindObjectOfType<CrossPrefab>(); };
    gm->gameState = GameState::Success;
    r.Frames(5);
    gm->gameState = GameState::Menu;
    EventCenter::Broadcast(EventTypeEnum::WonStageLeft);
    r.Frames(static_cast<int>(CrossPromoTrigger::kDelaySeconds * 50) + 300);
    EXPECT_EQ(widget(), nullptr) << "not over the question";
    menu.asking = false;
    r.Frames(2);
    EXPECT_NE(widget(), nullptr) << "once it is answered";
    r.world.Service<Ports>().Uninstall<IMainMenu>(&menu);
}

}  // namespace
}  // namespace reef::test
