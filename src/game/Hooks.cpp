// The stand-ins behind the battle screen, stage panel and menu hooks, and the
// registration of the ones that are live.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "src/game/IBattleScreen.h"
#include "src/game/IMainMenu.h"
#include "src/game/IStagePanel.h"
#include "src/save/SaveData.h"
#include "src/services/IGameManagerLink.h"

namespace reef {

namespace {

// Gives each pure virtual of IBattleScreen an empty body. A new pure virtual there needs one here
// too, or noBattleScreen no longer compiles.
class NoBattleScreen final : public IBattleScreen {
public:
    void SetTargetName(const std::string&) override {}
    void SetTargetDescribe(const std::string&) override {}
    void ShowTargetImages(bool) override {}
    void PlaceTargetReadout(const glm::vec2&, const glm::vec2&, const glm::vec2&) override {}
    void setshowhit(int) override {}
    void changeshout(bool) override {}
    void openLens() override {}
    void closeLens() override {}
    void setbullettype(const std::string&) override {}
    void ShowWarning() override {}
    void HideWarning() override {}
    void StopOtherPop() override {}
    void AddBullet(int) override {}
};

// The parameters are taken by value because the caller returns before the load ends: the
// coroutine's frame keeps the operation, the name and the callback alive across the wait.
engine::Routine RunWhenLoaded(std::shared_ptr<engine::AsyncOperation> load, std::string scene,
                              std::function<void()> uncovering) {
    co_await engine::WaitUntil([op = load.get()] { return op->isDone; });
    if (!load->succeeded) {
        engine::log::Error("重新加载场景失败: 场景 '{}'", scene);
    }
    // Runs after a failed load as well, so a caller waiting to uncover the screen is not left
    // covered.
    if (uncovering) {
        uncovering();
    }
}

// Reloads the active scene in the background; with no fade to wait for, the
// covered step runs at once and the uncovering step once the scene is in.
class SceneReloadStagePanel final : public IStagePanel {
public:
    void ReloadStageScene(std::function<void()> covered, std::function<void()> uncovering) override {
        // Comes before the checks below, so the covered step has run even when no load can be
        // started. Either callback may be empty.
        if (covered) {
            covered();
        }
        engine::World* world = engine::World::Current();
        if (world == nullptr) {
            engine::log::Error("重新加载场景失败: 没有运行中的世界");
            return;
        }
        const std::string scene = world->scenes().activeSceneName();
        if (scene.empty()) {
            engine::log::Error("重新加载场景失败: 当前没有已加载的场景");
            // The covered step has already run, so its counterpart must follow although nothing is
            // loaded.
            if (uncovering) {
                uncovering();
            }
            return;
        }
        world->routines().Start(
            RunWhenLoaded(world->scenes().LoadSceneAsync(scene), scene, std::move(uncovering)));
    }
};

class NoMainMenu final : public IMainMenu {};

NoBattleScreen noBattleScreen;
SceneReloadStagePanel sceneReloadPanel;
NoMainMenu noMainMenu;
IBattleScreen* liveBattleScreen = nullptr;
IStagePanel* liveStagePanel = nullptr;
IMainMenu* liveMainMenu = nullptr;

}  // namespace

// The choice is made anew on each call. Fetch the screen when it is needed instead of keeping the
// reference, which may belong to a screen that has since gone.
IBattleScreen& IBattleScreen::Current() {
    return liveBattleScreen ? *liveBattleScreen : noBattleScreen;
}
void IBattleScreen::Install(IBattleScreen* screen) {
    liveBattleScreen = screen;
}
void IBattleScreen::Uninstall(IBattleScreen* screen) {
    // Only the registered screen can clear the slot. If a new screen installs itself before the
    // old one goes, the old one's Uninstall leaves the new one in place.
    if (liveBattleScreen == screen) {
        liveBattleScreen = nullptr;
    }
}

IStagePanel& IStagePanel::Current() {
    return liveStagePanel ? *liveStagePanel : sceneReloadPanel;
}
void IStagePanel::Install(IStagePanel* panel) {
    liveStagePanel = panel;
}
void IStagePanel::Uninstall(IStagePanel* panel) {
    // The same guard as for the battle screen: a panel that was already replaced changes nothing.
    if (liveStagePanel == panel) {
        liveStagePanel = nullptr;
    }
}

void IMainMenu::CountWatchedAd() {
    // Until the menu installs its own, the weapon panel's counter is the one
    // it left on the services' stand-in.
    if (const vid& adend = DefaultGameManagerLink().adend) {
        adend();
    }
}

void IMainMenu::AddMoney(int amount, int /*coinCount*/) {
    // Goes straight to the save record: 300 held and an amount of 50 leave 350.
    SaveData& save = SaveData::Instance();
    save.SetMoney(save.Money() + amount);
}

IMainMenu& IMainMenu::Current() {
    return liveMainMenu ? *liveMainMenu : noMainMenu;
}
void IMainMenu::Install(IMainMenu* menu) {
    liveMainMenu = menu;
}
void IMainMenu::Uninstall(IMainMenu* menu) {
    if (liveMainMenu == menu) {
        liveMainMenu = nullptr;
    }
}

}  // namespace reef
