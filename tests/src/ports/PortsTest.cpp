#include "src/ports/Ports.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/save/SaveData.h"

namespace reef::test {
namespace {

class Bowl : public engine::Component, public ICaptureBowl {
public:
    std::vector<int> kept;
    void getfish_(int id, bool /*fromBattle*/) override { kept.push_back(id); }
};

class Screen : public engine::Component, public IBattleScreen {
public:
    int warnings = 0;
    void ShowWarning() override { ++warnings; }
};

class PortsTest : public testing::Test {
protected:
    void SetUp() override { SaveData::ResetInstance(); }
    void TearDown() override { SaveData::ResetInstance(); }

    template <typename T>
    T* Make(const char* name) {
        return world.CreateGameObject(name)->AddComponent<T>();
    }
    Ports& ports() { return world.Service<Ports>(); }

    engine::World world;
};

TEST_F(PortsTest, AnInstalledImplementerAnswersUntilItGoes) {
    Port<IBattleScreen>(world).ShowWarning();  // nobody there: nothing happens
    Screen* screen = Make<Screen>("screen");
    InstallPort<IBattleScreen>(world, screen);
    EXPECT_TRUE(ports().IsLive<IBattleScreen>());
    Port<IBattleScreen>(world).ShowWarning();
    EXPECT_EQ(screen->warnings, 1);

    // A later implementer takes over; the earlier one leaving does not unseat it.
    Screen* next = Make<Screen>("next");
    InstallPort<IBattleScreen>(world, next);
    UninstallPort<IBattleScreen>(world, screen);
    Port<IBattleScreen>(world).ShowWarning();
    EXPECT_EQ(next->warnings, 1);
    EXPECT_EQ(screen->warnings, 1);

    // Destroyed without uninstalling: the handle reads empty and the fallback answers.
    world.DestroyImmediate(next->gameObject());
    EXPECT_FALSE(ports().IsLive<IBattleScreen>());
    Port<IBattleScreen>(world).ShowWarning();
}

TEST_F(PortsTest, FallbacksKeepAStageGoingWithNobodyThere) {
    // No menu: the coins still reach the save.
    const int before = SaveData::GetDefaultSaveData().Money();
    Port<IMainMenu>(world).AddMoney(30, 5);
    EXPECT_EQ(SaveData::Instance().Money(), before + 30);
    // No game manager: no stage, the stamina placement, and the battle start is kept.
    IGameManagerLink& link = Port<IGameManagerLink>(world);
    EXPECT_EQ(link.CurrentStageId(), 0);
    EXPECT_EQ(link.nowtype(), adtype::体力获取);
    link.SetClickPlayTime(1234);
    EXPECT_EQ(link.ClickPlayTime(), 1234);
    // No stage panel and no scene: both steps still run, so the caller is not left waiting.
    int steps = 0;
    Port<IStagePanel>(world).ReloadStageScene([&] { ++steps; }, [&] { ++steps; });
    EXPECT_EQ(steps, 2);
}

TEST_F(PortsTest, StandInsAreNamedOnceAndLeaveTheListWhenFilled) {
    EXPECT_EQ(ports().PortsOnStandIns(), (std::vector<std::string>{"ICaptureBowl", "IResultsFishBowl"}));

    engine::LogCapture logs;
    ports().WarnAboutStandIns();
    ports().WarnAboutStandIns();
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "runs on a stand-in"), 2);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "ICaptureBowl"), 1);

    Bowl* bowl = Make<Bowl>("bowl");
    InstallPort<ICaptureBowl>(world, bowl);
    Port<ICaptureBowl>(world).getfish_(7, true);
    EXPECT_EQ(bowl->kept, std::vector<int>{7});
    EXPECT_EQ(ports().PortsOnStandIns(), (std::vector<std::string>{"IResultsFishBowl"}));
}

}  // namespace
}  // namespace reef::test
