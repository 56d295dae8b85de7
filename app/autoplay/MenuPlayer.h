#pragma once
// The bot's hands on the home screen: it opens the menu scene, drags the
// stage list to a stage as a finger would, waits for the stage's scene to
// come in behind the menu, presses Play by name, and after a battle answers
// the results panels by name (collect on a win, give up on a loss). It reads
// the game to know where things are and acts only through the headless
// driver, except for the one stand-in noted at ReturnToMenu.

#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/HeadlessDriver.h"

namespace reef {
class StagePanel;
}

namespace reef::autoplay {

// Why a stage could not be started from the menu; each is logged where it happens.
enum class MenuRefusal {
    None,
    NoMenu,         // the menu scene or its stage list is missing
    Locked,         // the save has not unlocked the stage
    ListStuck,      // the list would not come to rest on the stage
    SceneNotReady,  // the stage's scene did not finish loading behind the menu
    NoGun,          // the save owns no gun (or selects one it does not own)
    NoStamina,      // Play opened the stamina panel
    PlayIgnored,    // Play did not start a battle
};
const char* MenuRefusalName(MenuRefusal refusal);

// How a battle's end was answered.
enum class ResultsAnswer {
    Collected,     // the results panel's collect button
    GaveUp,        // the failure panel's give-up button
    GameReturned,  // the game went back to the menu on its own (the death sequence)
    StandIn,       // no results panel: progress stored by the runner, back through FailBackToMain
    Stuck,         // the menu did not come back
};
const char* ResultsAnswerName(ResultsAnswer answer);

class MenuPlayer {
public:
    static constexpr const char* kPlayButton = "btn_Play";
    static constexpr const char* kCollectButton = "btn_Get";
    static constexpr const char* kGiveUpButton = "btn_No";
    static constexpr const char* kTripleButton = "btn_Double";
    static constexpr const char* kFreeReviveButton = "btn_Free";
    static constexpr const char* kAdReviveButton = "btn_Yes";
    static constexpr const char* kSuccessPanel = "SuccessPanel(Clone)";
    static constexpr const char* kFailPanel = "FailPanel(Clone)";
    static constexpr const char* kStaminaPanel = "GetStrengthPanel(Clone)";
    static constexpr const char* kBattlePanel = "BattlePanel(Clone)";
    // The rating question that may greet a won stage's return home, and its "later".
    static constexpr const char* kRatePanel = "RatePanel(Clone)";
    static constexpr const char* kRateLaterButton = "btn_No";
    static constexpr const char* kSpeciesPanel = "ShowEnemyPanel(Clone)";
    static constexpr const char* kSpeciesCloseButton = "close";
    // Unscaled seconds any one wait on the menu may take before it counts as stuck.
    static constexpr double kWaitLimit = 20.0;
    // Unscaled seconds a results panel gets to appear after the battle ends.
    static constexpr double kResultsGrace = 5.0;
    // Unscaled seconds a rating question may take to open over home.
    static constexpr double kQuestionGrace = 0.1;
    // Unscaled seconds a rewarded ad may take, loading included, before it counts as not shown.
    static constexpr double kAdWait = 30.0;

    MenuPlayer(engine::World& world, engine::HeadlessDriver& driver) : world_(world), driver_(driver) {}

    // Loads `menuScene` unless the stage panel is already live, and waits until
    // the menu rests (the first stage scene loaded behind it). False (logged) when it does not.
    bool OpenMenu(const std::string& menuScene);
    // Brings the stage list to `stage` by dragging it and waits for its scene behind the menu.
    MenuRefusal SelectStage(int stage);
    // Checks the save's gun, presses Play by name and waits for the battle to start.
    MenuRefusal PressPlay(int stage);
    // After a battle: waits for a results panel and answers it by name. Until the
    // results panels exist, records the stage as won with `standInStars` stars
    // (or not, when lost) as the results panel would and leaves through the game's
    // own way back, GameManager::FailBackToMain. Then waits for the menu to rest.
    // With `triple`, a win is collected through the ad that triples the reward
    // (the collect button when no ad comes).
    ResultsAnswer ReturnToMenu(int stage, bool won, int standInStars, bool triple = false);
    // On the failure panel: the free revive when `free` and the panel offers it,
    // else the ad's revive when `ad`. True once the battle runs again.
    bool Revive(bool free, bool ad);
    // Taps away the introductions of new species a battle opens with, one after another, as a
    // player does; true when there was one.
    bool DismissSpeciesIntroductions();

    // The stars the results panel rated `stage` with (the save's count), if any.
    static std::optional<int> RatedStars(int stage);
    // The menu rests: the stage panel shown, its list still, no scene switch and
    // the game manager of the scene behind it in the menu state.
    bool MenuAtRest() const;

private:
    StagePanel* Panel() const;
    // Runs frames until `done` or `limit` unscaled seconds; false when the time ran out or the run quit.
    template <typename Pred>
    bool RunUntil(Pred done, double limit = kWaitLimit);
    // A scripted click on the widget at `path` in the next frame; true when it landed.
    bool Click(const std::string& path);
    bool DragListTo(int stage);
    // The active object named `name` under `root` (breadth first), or null.
    static engine::GameObject* FindUnder(engine::GameObject* root, const std::string& name);
    // The top pop-up when its object is named `name`, or null.
    engine::GameObject* TopPanelNamed(const char* name) const;
    // Answers "later" to a rating question on top of the menu.
    void DismissRatingQuestion();
    engine::World& world_;
    engine::HeadlessDriver& driver_;
};

}  // namespace reef::autoplay
