#pragma once
// Test doubles behind the ports (src/ports): each writes down what it was
// asked, so a test can check what the game told the screen, the menu, the
// stage panel or the fish bowl. Install them with
// world.Service<Ports>().Install<I>(&double) once the world exists.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "src/ports/Ports.h"

namespace reef::test {

// The battle screen: the weapon's target readout and the game manager's calls.
class RecordingBattleScreen : public engine::Object, public IBattleScreen {
public:
    std::string name, describe, bulletType;
    bool imagesShown = false;
    int danger = -1;
    int placed = 0;
    bool inStrip = false;
    int lensOpened = 0, lensClosed = 0;
    glm::vec2 crosshair{-1.0f};
    // Scaled game time of every warning shown and hidden (needs `world`).
    std::vector<double> shown, hidden;
    int stopOtherPop = 0;
    std::vector<int> addedBullets;
    engine::World* world = nullptr;

    void SetTargetName(const std::string& text) override { name = text; }
    void SetTargetDescribe(const std::string& text) override { describe = text; }
    void ShowTargetImages(bool shown) override { imagesShown = shown; }
    void PlaceTargetReadout(const glm::vec2&, const glm::vec2&, const glm::vec2&) override { ++placed; }
    void setshowhit(int hitnum) override { danger = hitnum; }
    void changeshout(bool notshout) override { inStrip = notshout; }
    void openLens() override { ++lensOpened; }
    void closeLens() override { ++lensClosed; }
    void setbullettype(const std::string& text) override { bulletType = text; }
    void PlaceCrosshair(const glm::vec2& at) override { crosshair = at; }
    void ShowWarning() override { shown.push_back(world != nullptr ? world->time().time : 0.0); }
    void HideWarning() override { hidden.push_back(world != nullptr ? world->time().time : 0.0); }
    void StopOtherPop() override { ++stopOtherPop; }
    void AddBullet(int count) override { addedBullets.push_back(count); }
};

// The menu side; the coins still go into the save (IMainMenu::AddMoney).
class RecordingMainMenu : public engine::Object, public IMainMenu {
public:
    int gameFailedExit = 0;
    std::vector<std::string> popped;
    std::vector<float> downPanel;
    std::vector<int> homePanels;
    // A question waits on the menu (the rating, a new gun).
    bool asking = false;

    void GameFailedExit() override { ++gameFailedExit; }
    bool AwaitingAnswer() const override { return asking; }
    void PopPanel(const std::string& name) override { popped.push_back(name); }
    void ShowDownPanel(float seconds) override { downPanel.push_back(seconds); }
    void ActivateHomePanel(int index) override { homePanels.push_back(index); }
};

// The stage panel: counts reloads and free-weapon offers, loading nothing. A
// reload runs both its steps at once, as a fade of no length would, unless
// `runSteps` is off (the steps are then left undone).
class RecordingStagePanel : public engine::Object, public IStagePanel {
public:
    int reloads = 0;
    int offers = 0;
    bool runSteps = true;

    void ReloadStageScene(std::function<void()> covered, std::function<void()> uncovering) override {
        ++reloads;
        if (!runSteps) {
            return;
        }
        if (covered) {
            covered();
        }
        if (uncovering) {
            uncovering();
        }
    }
    void OfferFreeWeapon() override { ++offers; }
};

// The fish bowl's side of a capture: (species, from battle) of every capture.
class RecordingCaptureBowl : public engine::Object, public ICaptureBowl {
public:
    std::vector<std::pair<int, bool>> captured;
    void getfish_(int id, bool fromBattle) override { captured.emplace_back(id, fromBattle); }
};

}  // namespace reef::test
