// The bot starts stages from the real menu: it drags the stage list, waits for
// the stage's scene behind the menu, presses Play by name, plays, answers the
// end of the battle and comes back to the menu; the executable does the same
// for `--autoplay 3` and leaves the save holding what was played.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/HeadlessGame.h"
#include "app/autoplay/AutoplayRunner.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "src/aquarium/FishBowl.h"
#include "src/aquarium/HookPanel.h"
#include "src/aquarium/IllustratedPanel.h"
#include "src/aquarium/show_fish.h"
#include "src/core/GameObjectPool.h"
#include "src/data/MyData.h"
#include "src/fishing/FishBattleHooks.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/ui/ShowArrow.h"
#include "src/ui/StagePanel.h"
#include "src/ui/SuccessPanel.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "tests/app/RunCommand.h"
#include "tests/support/ShippedScenes.h"
#include "tests/support/TempDir.h"

namespace reef::autoplay {
using namespace reef::app;
namespace {

namespace fs = std::filesystem;

// Game seconds a battle may last here: enough to see it run, short enough for the test build.
constexpr double kBattleSeconds = 20.0;

// A save that owns guns 1 and 2 (and `alsoOwned`, when given), selects `gun`, has completed
// `completed` stages and holds `stamina`.
void PrepareSave(SaveData& save, int gun, int completed, int stamina, int alsoOwned = 0) {
    save.List_WeaponGot.Clear();
    save.List_WeaponGot.AddRange({1, 2});
    if (alsoOwned != 0) {
        save.List_WeaponGot.Add(alsoOwned);
    }
    save.nowSelectWeapon = gun;
    save.CompleteLevel = completed;
    save.strength = stamina;
    // No stamina grows back during the run.
    save.lastgetstrength = engine::SystemClock().Now();
}

// Writes such a save where `game` reads it, before the menu's save manager looks for one.
void WriteSave(HeadlessGame& game, int gun, int completed, int stamina, int alsoOwned = 0) {
    PrepareSave(SaveData::GetDefaultSaveData(), gun, completed, stamina, alsoOwned);
    game.driver().RunFrames(1);
    ASSERT_TRUE(SaveManager::Save());
}

class MenuRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ShippedScenesPresent({"Menu", "场景1"}));
        data = test::TestTempDir("menurun");
        game = std::make_unique<HeadlessGame>(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 20261222,
                                              std::vector<fs::path>{fs::path(REEF_TEST_FIXTURES) / "app"});
    }
    void TearDown() override {
        game.reset();
        test::RemoveTestTempDir(data);
    }

    fs::path data;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(MenuRunTest, StageTwoStartsThroughTheMenuWithTheSavesGun) {
    WriteSave(*game, 2, 1, 20);
    engine::LogCapture logs;
    AutoplayRunner runner(game->world(), game->driver());
    StageReport report = runner.PlayStage(2, kBattleSeconds);

    EXPECT_EQ(report.refusal, MenuRefusal::None) << MenuRefusalName(report.refusal);
    // Play was pressed by name and spent a point of stamina.
    EXPECT_FALSE(logs.Contains("did not land"));
    EXPECT_EQ(SaveData::Instance().strength, 19);
    EXPECT_EQ(report.weaponId, 2);
    EXPECT_GT(report.frames, 0u);
    EXPECT_GT(report.goal, 0);
    // The list was dragged from stage 1 to 2 and the battle began in the scene that followed it behind the
    // menu (a won stage's results then move the list on to the next stage).
    const std::string scene = StagePanel::SceneName(*MyData::GetSceneDataByID(2));
    EXPECT_TRUE(logs.Contains("stage 2 started from the menu in scene \"" + scene + "\""));
    StagePanel* panel = StagePanel::Instance.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->listView2->CurSnapNearestItemIndex(), report.won ? 3 : 2);
    // Back on the menu, whichever way the battle ended.
    EXPECT_NE(report.answer, ResultsAnswer::Stuck) << ResultsAnswerName(report.answer);
    MenuPlayer menu(game->world(), game->driver());
    EXPECT_TRUE(menu.MenuAtRest());
}

TEST_F(MenuRunTest, StagesTheSaveCannotStartAreLostWithAReason) {
    struct Case {
        const char* what;
        int gun;
        int completed;
        int stamina;
        int stage;
        MenuRefusal refusal;
        const char* logged;
    } cases[] = {
        {"no stamina: Play opens the stamina panel", 1, 0, 0, 1, MenuRefusal::NoStamina, "stamina panel"},
        {"a stage past the next one", 1, 0, 20, 3, MenuRefusal::Locked, "locked"},
        {"a selected gun the save does not own", 5, 0, 20, 1, MenuRefusal::NoGun, "owns no gun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        fs::remove_all(data);
        game = std::make_unique<HeadlessGame>(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 20261222,
                                              std::vector<fs::path>{fs::path(REEF_TEST_FIXTURES) / "app"});
        WriteSave(*game, c.gun, c.completed, c.stamina);
        engine::LogCapture logs;
        AutoplayRunner runner(game->world(), game->driver());
        StageReport report = runner.PlayStage(c.stage, kBattleSeconds);
        EXPECT_EQ(report.refusal, c.refusal) << MenuRefusalName(report.refusal);
        EXPECT_FALSE(report.won);
        EXPECT_EQ(report.frames, 0u);
        EXPECT_TRUE(logs.Contains(c.logged));
        EXPECT_EQ(FormatStageLine(report),
                  "stage=" + std::to_string(c.stage) + " stars=0 score=0 goal=0 bullets=0 result=lose");
        GameManager* gm = game->world().FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->gameState, GameState::Menu);
    }
}

// The shipped menu and stage scenes install a real implementer for every
// port, in the menu and in a battle it starts: no stand-in is left, and the
// fish's own hooks reach the bowl too.
TEST_F(MenuRunTest, TheShippedScenesFillEveryPort) {
    WriteSave(*game, 1, 0, 20);
    engine::World& world = game->world();
    MenuPlayer menu(world, game->driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    Ports& ports = world.Service<Ports>();
    EXPECT_TRUE(ports.IsLive<IMainMenu>());
    EXPECT_TRUE(ports.IsLive<IStagePanel>());
    EXPECT_TRUE(ports.IsLive<IGameManagerLink>());
    EXPECT_TRUE(ports.IsLive<ICaptureBowl>());
    EXPECT_TRUE(ports.IsLive<IResultsFishBowl>());
    EXPECT_TRUE(ports.IsLive<IBulletRefill>());
    EXPECT_FALSE(ports.IsLive<IBattleScreen>());
    ASSERT_EQ(menu.SelectStage(1), MenuRefusal::None);
    ASSERT_EQ(menu.PressPlay(1), MenuRefusal::None);
    EXPECT_TRUE(ports.IsLive<IBattleScreen>());
    EXPECT_TRUE(ports.PortsOnStandIns().empty()) << ports.PortsOnStandIns().front();
    EXPECT_EQ(dynamic_cast<FishBowl*>(FindFishBowl(world)), FishBowl::Instance());
    EXPECT_NE(FishBowl::Instance(), nullptr);
}

// The fishing pages of the shipped menu are the real screens: the bowl is home
// page 0, the catalogue page 4, the collection opens from the menu, and none of
// them still carries a placeholder.
TEST_F(MenuRunTest, TheShippedFishingPagesAreTheRealScreens) {
    WriteSave(*game, 1, 0, 20);
    engine::World& world = game->world();
    MenuPlayer menu(world, game->driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    UIController* controller = world.FindObjectOfType<UIController>();
    ASSERT_NE(controller, nullptr);
    auto pageOwner = [&](size_t index) -> engine::GameObject* {
        engine::GameObject* page =
            index < controller->list_HomePanel.size() ? controller->list_HomePanel[index].get() : nullptr;
        return page == nullptr || page->transform()->parent() == nullptr
                   ? nullptr
                   : page->transform()->parent()->gameObject();
    };
    auto placeholder = [](engine::GameObject* root) {
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
            if (text->text().find("敬请期待") != std::string::npos ||
                text->text().find("Coming soon") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    engine::GameObject* bowl = pageOwner(0);
    engine::GameObject* catalogue = pageOwner(4);
    ASSERT_NE(bowl, nullptr);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_NE(bowl->GetComponent<FishBowl>(), nullptr);
    EXPECT_NE(catalogue->GetComponent<HookPanel>(), nullptr);
    EXPECT_FALSE(placeholder(bowl));
    EXPECT_FALSE(placeholder(catalogue));

    ASSERT_TRUE(engine::ClickWidget(world, "UICanvas/bg/DownPanel/bar/tabs/Illustrated"));
    game->driver().RunFrames(20);
    auto* collection =
        dynamic_cast<IllustratedPanel*>(UIManager::Instance()->GetUI(UIPanelType::Illustrated));
    ASSERT_NE(collection, nullptr);
    EXPECT_FALSE(placeholder(collection->gameObject()));
    EXPECT_NE(collection->fishmode.get(), nullptr);
}

// A player reading English meets no Chinese on the fishing screens: the bowl page, the
// catalogue, and each fishing pop-up the bowl and the battle open.
TEST_F(MenuRunTest, TheFishingScreensShowNoChineseToAnEnglishReader) {
    SaveData& save = SaveData::GetDefaultSaveData();
    PrepareSave(save, 1, 0, 20);
    save.language = kLanguageEnglish;
    save.fishlist = {{1, 3}, {2, 3}, {3, 0}};
    save.Illustrated = {0, 3};
    game->driver().RunFrames(1);
    ASSERT_TRUE(SaveManager::Save());
    engine::World& world = game->world();
    MenuPlayer menu(world, game->driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    auto chinese = [](const std::string& s) {
        for (size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            // Every CJK ideograph and full-width sign is a three-byte sequence from U+3000 on.
            if (c >= 0xE3 && c <= 0xEF && i + 1 < s.size()) {
                const auto next = static_cast<unsigned char>(s[i + 1]);
                const bool ideographOrSign = (c >= 0xE3 && c <= 0xE9) || (c == 0xEF && next >= 0xBC);
                if (ideographOrSign) {
                    return true;
                }
            }
        }
        return false;
    };
    auto expectEnglish = [&](engine::GameObject* root, const std::string& screen) {
        ASSERT_NE(root, nullptr) << screen;
        int shown = 0;
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false)) {
            ++shown;
            EXPECT_FALSE(chinese(text->text()))
                << screen << ": " << text->gameObject()->path() << " says \"" << text->text() << "\"";
        }
        EXPECT_GT(shown, 0) << screen << " shows no text";
    };
    auto popUp = [&](UIPanelType type, const std::string& screen) {
        game->driver().RunFrames(20);
        UIBase* panel = UIManager::Instance()->GetUI(type);
        ASSERT_NE(panel, nullptr) << screen;
        ASSERT_EQ(UIManager::Instance()->Top(), panel) << screen;
        expectEnglish(panel->gameObject(), screen);
        UIManager::Instance()->PopPanel(panel->gameObject()->name());
        game->driver().RunFrames(20);
    };

    ASSERT_TRUE(engine::ClickWidget(world, "btn_Trophy"));
    game->driver().RunFrames(5);
    FishBowl* bowl = FishBowl::Instance();
    ASSERT_NE(bowl, nullptr);
    expectEnglish(world.Find("UICanvas/bg/Homes/ShopPanel"), "the bowl page");

    bowl->OpenManager();
    popUp(UIPanelType::BowlController, "the sell screen");
    bowl->opengetmoneypanel();
    popUp(UIPanelType::CumulativeMoneyPanel, "the collected income");
    bowl->showgetfishidlist2 = {3};
    UIManager::Instance()->PushPanel(UIPanelType::ShowNewFishPanel);
    popUp(UIPanelType::ShowNewFishPanel, "the new fish");
    UIManager::Instance()->PushPanel(UIPanelType::Illustrated);
    popUp(UIPanelType::Illustrated, "the collection");
    ShowArrow::Open(0);
    popUp(UIPanelType::ShowArrow, "the refill");

    Port<IMainMenu>(world).ActivateHomePanel(4);
    game->driver().RunFrames(5);
    expectEnglish(world.Find("UICanvas/bg/Homes/HookPanel"), "the catalogue");
}

// A fish caught in a battle is in the save at once, and in the bowl after a restart.
TEST_F(MenuRunTest, AFishCaughtInABattleSwimsInTheBowlAfterARestart) {
    WriteSave(*game, 1, 0, 20);
    {
        MenuPlayer menu(game->world(), game->driver());
        ASSERT_TRUE(menu.OpenMenu("Menu"));
        ASSERT_EQ(menu.SelectStage(1), MenuRefusal::None);
        ASSERT_EQ(menu.PressPlay(1), MenuRefusal::None);
        // What a capture bullet asks of the bowl.
        Port<ICaptureBowl>(game->world()).getfish_(3, true);
        // Progress is written within the half second.
        game->driver().RunFrames(30);
    }
    game.reset();
    game = std::make_unique<HeadlessGame>(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 20261223,
                                          std::vector<fs::path>{fs::path(REEF_TEST_FIXTURES) / "app"});
    MenuPlayer menu(game->world(), game->driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    ASSERT_TRUE(engine::ClickWidget(game->world(), "btn_Trophy"));
    game->driver().RunFrames(2);
    FishBowl* bowl = FishBowl::Instance();
    ASSERT_NE(bowl, nullptr);
    ASSERT_EQ(bowl->fishlist.size(), 1u);
    EXPECT_EQ(bowl->fishlist[0]->fishid, 3);
}

// The platform's notices reach the scene's managers through the engine: a
// focus change writes the save at once.
TEST_F(MenuRunTest, AFocusChangeWritesTheSaveThroughTheEngine) {
    WriteSave(*game, 1, 0, 20);
    MenuPlayer menu(game->world(), game->driver());
    ASSERT_TRUE(menu.OpenMenu("Menu"));
    SaveData& save = SaveData::Instance();
    const int money = save.Money() + 7;
    save.SetMoney(money);
    game->world().DeliverNotice(engine::ApplicationNotice::FocusLost);
    std::ifstream file(data / "Data" / "Save");
    ASSERT_TRUE(file.good());
    const nlohmann::json saved = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved["Money"].get<int>(), money);
}

// The rating question after stage 5 was pushed while the next stage's scene loaded behind
// the results: it lay over the results panel, whose close then did nothing, and the panel
// covered home and every later battle.
TEST_F(MenuRunTest, TheRatingQuestionWaitsForTheResultsToClose) {
    // The strongest sniper rifle: stage 5 is fought for its question, not for its difficulty.
    WriteSave(*game, 16, 4, 20, 16);
    AutoplayRunner runner(game->world(), game->driver());
    StageReport fifth = runner.PlayStage(5, kBattleSeconds);
    ASSERT_TRUE(fifth.won) << "stage 5 must be won for the question to be asked";
    EXPECT_EQ(SaveData::Instance().showEvaluatenum, 1) << "the question was counted";
    for (const auto& panel : UIManager::Instance()->panelStack) {
        EXPECT_FALSE(panel && dynamic_cast<SuccessPanel*>(panel.get())) << "the results panel stayed open";
    }
    StageReport sixth = runner.PlayStage(6, kBattleSeconds);
    EXPECT_EQ(sixth.refusal, MenuRefusal::None) << MenuRefusalName(sixth.refusal);
    EXPECT_GT(sixth.bot.shots, 0) << "nothing covered the battle";
}

// Thirteen objects leaked per won stage: the coin burst's pool was rebuilt with
// every scene and each new one made the coins again under the persistent canvas,
// beside the old ones no pool would hand out again.
TEST_F(MenuRunTest, TwentyStagesKeepEveryPooledObjectInTheLivePool) {
    // The strongest sniper rifle, so that short battles are won and pay their coin bursts.
    WriteSave(*game, 16, 0, 30, 16);
    AutoplayRunner runner(game->world(), game->driver());
    // The live pool's objects kept across scene loads: once there, one stays there while it lives.
    auto held = [] {
        std::set<const engine::GameObject*> out;
        for (const auto& [name, list] : GameObjectPool::Instance()->gameObjectPool) {
            for (const auto& ref : list) {
                if (ref && ref->slot() == engine::SceneSlot::Persistent) {
                    out.insert(ref.get());
                }
            }
        }
        return out;
    };
    std::vector<engine::Ref<engine::GameObject>> before;
    size_t mostHeld = 0;
    int won = 0;
    for (int played = 1; played <= 20; ++played) {
        SCOPED_TRACE(played);
        // The next open stage: a lost one is played again, as a player would.
        StageReport report = runner.PlayStage(SaveData::Instance().CompleteLevel + 1, kBattleSeconds);
        ASSERT_EQ(report.refusal, MenuRefusal::None) << MenuRefusalName(report.refusal);
        won += report.won ? 1 : 0;
        const std::set<const engine::GameObject*> now = held();
        for (const auto& ref : before) {
            if (ref) {
                EXPECT_EQ(now.count(ref.get()), 1u) << ref->path() << " outlives the pool that made it";
            }
        }
        before.clear();
        for (const engine::GameObject* go : now) {
            before.emplace_back(const_cast<engine::GameObject*>(go));
        }
        mostHeld = std::max(mostHeld, now.size());
    }
    // Twenty-second battles win the short first stages (the later ones need longer), and every
    // win pays a coin burst across the scene loads that follow.
    EXPECT_GE(won, 3) << "the first stages are won, so coin bursts were paid";
    EXPECT_GT(mostHeld, 0u) << "the coin bursts were pooled under the persistent canvas";
}

// The executable, as a player of the command line runs it.
TEST(AutoplayCommand, ThreeStagesPrintThreeLinesAndTheSaveKeepsTheirStars) {
    ASSERT_TRUE(test::ShippedScenesPresent({"Menu", "场景1"}));
    const fs::path data = test::TestTempDir("menurun");
    {
        // A save that owns the first gun, written where the run will read it.
        HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, 7);
        WriteSave(game, 1, 0, 20);
    }
    const int moneyBefore = 1000;
    const std::string command = std::string(REEF_EXECUTABLE) + " --headless --autoplay 3 --data-dir '" +
                                data.string() + "' 2>/dev/null";
    const test::CommandRun run = test::RunCommand(command);
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;

    const std::regex line(R"(stage=(\d+) stars=(\d) score=(\d+) goal=(\d+) bullets=(\d+) result=(win|lose))");
    std::istringstream lines(out);
    std::string text;
    struct Played {
        int stage;
        int stars;
        int score;
        bool won;
    };
    std::vector<Played> played;
    while (std::getline(lines, text)) {
        std::smatch m;
        if (std::regex_match(text, m, line)) {
            played.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[6] == "win"});
        }
    }
    ASSERT_EQ(played.size(), 3u) << out;

    std::ifstream file(data / "Data" / "Save");
    ASSERT_TRUE(file.good());
    nlohmann::json saved = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    std::map<int, int> stars;
    const auto& ids = saved["list_LevelStarCount_levelid"];
    const auto& counts = saved["list_LevelStarCount_count"];
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
        stars[ids[i].get<int>()] = counts[i].get<int>();
    }
    int highestWon = 0;
    int earned = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        const Played& p = played[i];
        EXPECT_EQ(p.stage, static_cast<int>(i) + 1);
        if (p.won) {
            highestWon = p.stage;
            earned += p.score;
            ASSERT_TRUE(stars.count(p.stage)) << "stage " << p.stage << "\n" << out;
            EXPECT_EQ(stars[p.stage], p.stars) << "stage " << p.stage;
        }
    }
    EXPECT_GE(saved["CompleteLevel"].get<int>(), highestWon);
    // Each win is collected on the results panel, which pays the stage's score once (the
    // panel opening loads the next stage's scene and a fresh game manager with a score of 0).
    EXPECT_EQ(saved["Money"].get<int>(), moneyBefore + earned) << out;
    test::RemoveTestTempDir(data);
}

}  // namespace
}  // namespace reef::autoplay
