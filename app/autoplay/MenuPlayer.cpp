/*
 * Plays the home screen through simulated touches: it brings up the menu, drags the stage list to
 * a stage, presses Play and, once the battle is over, answers the pop-ups until the menu rests
 * again. The usual order is OpenMenu, SelectStage, PressPlay, then Revive or ReturnToMenu. Nearly
 * every step acts through the driver and then lets RunUntil advance frames until the game's own
 * state shows the effect, so success is judged by state and not by the click. Game objects can
 * vanish while frames run, which is why panels are looked up again or held by Ref across waits.
 */
#include "app/autoplay/MenuPlayer.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIManager.h"

namespace reef::autoplay {

namespace {
// Finger travel per frame while dragging the list, pixels.
constexpr float kDragPixelsPerFrame = 15.0f;
// Frames the finger rests on the list before it lets go, so the list does not coast past the stage.
constexpr int kRestFrames = 20;
// Whole drags, each with its own grip, pull and rest, before the list counts as stuck.
constexpr int kDragAttempts = 4;
// Frames a drag may take before it is given up.
constexpr int kDragFrames = 600;
}  // namespace

const char* MenuRefusalName(MenuRefusal r) {
    switch (r) {
        case MenuRefusal::None:
            return "started";
        case MenuRefusal::NoMenu:
            return "no menu";
        case MenuRefusal::Locked:
            return "stage locked";
        case MenuRefusal::ListStuck:
            return "stage list stuck";
        case MenuRefusal::SceneNotReady:
            return "stage scene not loaded";
        case MenuRefusal::NoGun:
            return "no gun";
        case MenuRefusal::NoStamina:
            return "no stamina";
        case MenuRefusal::PlayIgnored:
            return "play ignored";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new enumerator lacks its text.
    return "?";
}

const char* ResultsAnswerName(ResultsAnswer a) {
    switch (a) {
        case ResultsAnswer::Collected:
            return "collected";
        case ResultsAnswer::GaveUp:
            return "gave up";
        case ResultsAnswer::GameReturned:
            return "the game returned";
        case ResultsAnswer::StandIn:
            return "stand-in return";
        case ResultsAnswer::Stuck:
            return "stuck";
    }
    return "?";
}

// Null while no stage panel is live. Callers ask again after a wait instead of keeping the
// pointer, since a scene change can replace the panel.
StagePanel* MenuPlayer::Panel() const {
    return StagePanel::Instance.get();
}

// Tests the condition before running a frame, so a wait that is already satisfied costs nothing.
// The limit counts unscaled time and therefore still runs out while the game's time scale is zero.
// When time is up or no frame could be run, the condition has the last word.
template <typename Pred>
bool MenuPlayer::RunUntil(Pred done, double limit) {
    const double start = world_.time().unscaledTime;
    while (!done()) {
        if (world_.time().unscaledTime - start > limit || driver_.RunFrames(1) == 0) {
            return done();
        }
    }
    return true;
}

engine::GameObject* MenuPlayer::FindUnder(engine::GameObject* root, const std::string& name) {
    // The hierarchy check covers the parents above root; from here down, testing each object's own
    // flag is enough.
    if (root == nullptr || !root->activeInHierarchy()) {
        return nullptr;
    }
    std::deque<engine::Transform*> open{root->transform()};
    while (!open.empty()) {
        engine::Transform* t = open.front();
        open.pop_front();
        // Skipping an inactive object also skips its children, which are not visible either. A
        // hidden button therefore counts as absent, and callers use that to wait until one
        // appears.
        if (!t->gameObject()->activeSelf()) {
            continue;
        }
        if (t->gameObject()->name() == name) {
            return t->gameObject();
        }
        for (int i = 0; i < t->childCount(); ++i) {
            open.push_back(t->GetChild(i));
        }
    }
    return nullptr;
}

// The click is scheduled for the coming frame and that frame is run at once, so its immediate
// effects can be read on return. Callers here ignore the result and look at the panels or the game
// state instead.
bool MenuPlayer::Click(const std::string& path) {
    engine::ScriptedInput click;
    click.frame = world_.time().frameCount + 1;
    click.action = engine::PointerAction::Click;
    click.target = path;
    driver_.Schedule(click);
    return driver_.RunFrames(1) == 1;
}

bool MenuPlayer::MenuAtRest() const {
    StagePanel* panel = Panel();
    // While the panel switches scenes or moves, the list and the game manager may belong to a
    // state about to end, so neither is consulted.
    if (panel == nullptr || panel->switching() || panel->isMoving) {
        return false;
    }
    engine::ListView* list = panel->listView2.get();
    engine::Transform* home = panel->background();
    GameManager* gm = world_.FindObjectOfType<GameManager>();
    return list != nullptr && !list->isSnapping() && !list->isDragging() && home != nullptr &&
           home->gameObject()->activeInHierarchy() && gm != nullptr && gm->gameState == GameState::Menu;
}

bool MenuPlayer::OpenMenu(const std::string& menuScene) {
    if (Panel() == nullptr && !world_.scenes().LoadSceneNow(menuScene)) {
        engine::log::Error("autoplay: the menu scene \"{}\" did not load", menuScene);
        return false;
    }
    // Checked a second time because a scene can load properly and still contain no stage panel.
    if (Panel() == nullptr) {
        engine::log::Error("autoplay: the menu scene \"{}\" has no stage panel", menuScene);
        return false;
    }
    if (!RunUntil([this] { return MenuAtRest(); })) {
        engine::log::Error("autoplay: the menu did not come to rest within {} s", kWaitLimit);
        return false;
    }
    return true;
}

// Holds one finger down and pulls the list step by step until the entry nearest its snap point is
// the wanted one, then lets it settle. True means only that the list came to rest, perhaps on
// another entry; SelectStage compares the index and may drag again.
bool MenuPlayer::DragListTo(int stage) {
    StagePanel* panel = Panel();
    engine::ListView* list = panel != nullptr ? panel->listView2.get() : nullptr;
    auto* rect = list != nullptr ? dynamic_cast<engine::RectTransform*>(list->transform()) : nullptr;
    if (rect == nullptr) {
        engine::log::Error("autoplay: the stage list has no interface rectangle to drag");
        return false;
    }
    const glm::vec2 centre = rect->LocalToScreen(rect->rect().center());
    const bool horizontal = list->arrangement == engine::ListView::Arrangement::LeftToRight;
    // Later entries come in from the right (or below): the finger pulls them in. Flipped if the list says
    // otherwise.
    float sign = -1.0f;
    glm::vec2 finger = centre;
    driver_.Press(finger);
    driver_.RunFrames(1);
    int64_t before = list->CurSnapNearestItemIndex();
    int frames = 0;
    // Each pass moves at most 15 pixels, so one drag covers up to 9000 pixels before it is given
    // up. The frames spent on gripping again are not counted.
    while (list->CurSnapNearestItemIndex() != stage && frames++ < kDragFrames) {
        // With entry 2 nearest and stage 5 wanted, dir is -1: a horizontal list gets x - 15 per
        // frame, a vertical one y + 15.
        const float dir = list->CurSnapNearestItemIndex() < stage ? sign : -sign;
        finger += horizontal ? glm::vec2(dir * kDragPixelsPerFrame, 0.0f)
                             : glm::vec2(0.0f, -dir * kDragPixelsPerFrame);
        driver_.Move(finger);
        if (driver_.RunFrames(1) == 0) {
            return false;
        }
        const int64_t now = list->CurSnapNearestItemIndex();
        // Moving away from the target means the list runs the other way. If stage 5 is wanted and
        // the nearest entry goes from 3 to 2, the distance grows from 2 to 3 and the sign flips.
        // An unchanged distance keeps the direction, as several frames may pass before the next
        // entry is nearest.
        if (std::abs(now - stage) > std::abs(before - stage)) {
            sign = -sign;
        }
        before = now;
        // Near the edge of the screen: lift and grip again in the middle.
        const glm::vec2 screen(static_cast<float>(world_.screen().width),
                               static_cast<float>(world_.screen().height));
        if (finger.x < 40.0f || finger.x > screen.x - 40.0f || finger.y < 40.0f ||
            finger.y > screen.y - 40.0f) {
            driver_.Release(finger);
            driver_.RunFrames(1);
            finger = centre;
            driver_.Press(finger);
            driver_.RunFrames(1);
        }
    }
    // The finger stays pressed at one spot, so no speed is left over from the pull when it is
    // released.
    for (int i = 0; i < kRestFrames; ++i) {
        driver_.Move(finger);
        driver_.RunFrames(1);
    }
    driver_.Release(finger);
    driver_.RunFrames(1);
    // After the release the list may still snap into place, and the nearest entry is final only
    // when that has ended.
    return RunUntil([list] { return !list->isSnapping() && !list->isDragging(); });
}

MenuRefusal MenuPlayer::SelectStage(int stage) {
    // A question left from the last return home would take the drag.
    DismissRatingQuestion();
    StagePanel* panel = Panel();
    if (panel == nullptr || !panel->listView2.alive()) {
        engine::log::Error("autoplay: stage {}: there is no stage list to choose it from", stage);
        return MenuRefusal::NoMenu;
    }
    // With stage 4 as the highest completed one, next is 5: stage 5 may be chosen and stage 6 is
    // refused, unless the panel's unLockLevel lifts the limit.
    const int next = SaveData::Instance().CompleteLevel + 1;
    if (!panel->unLockLevel && stage > next) {
        engine::log::Error(
            "autoplay: stage {} is locked in this save (the highest completed stage is {}, so stages up to "
            "{} "
            "can be chosen); counted as lost",
            stage, next - 1, next);
        return MenuRefusal::Locked;
    }
    engine::ListView* list = panel->listView2.get();
    // The list index is compared with the stage number directly, so entry n must stand for stage
    // n. If the list already rests on the stage, no drag is made.
    for (int attempt = 0; attempt < kDragAttempts && list->CurSnapNearestItemIndex() != stage; ++attempt) {
        if (!DragListTo(stage)) {
            break;
        }
    }
    if (list->CurSnapNearestItemIndex() != stage) {
        engine::log::Error("autoplay: stage {}: the stage list rests on entry {} after {} drags", stage,
                           list->CurSnapNearestItemIndex(), kDragAttempts);
        return MenuRefusal::ListStuck;
    }
    const MySceneData* row = StagePanel::StageRow(stage);
    const std::string scene = row != nullptr ? StagePanel::SceneName(*row) : std::string();
    // The list can rest on the stage before its scene has arrived, so the panel's data, the active
    // scene and the game manager's level must all agree. MenuAtRest comes first because it proves
    // that the panel and the game manager exist before p and gm are used.
    auto ready = [this, stage, scene] {
        StagePanel* p = Panel();
        GameManager* gm = world_.FindObjectOfType<GameManager>();
        return MenuAtRest() && p->scendDataHid.id == stage && world_.scenes().activeSceneName() == scene &&
               gm->NowLevel() == stage;
    };
    // A stage without a data row has no scene to wait for and is refused at once.
    if (row == nullptr || !RunUntil(ready)) {
        engine::log::Error(
            "autoplay: stage {}: its scene \"{}\" did not finish loading behind the menu "
            "(the scene now is \"{}\")",
            stage, scene, world_.scenes().activeSceneName());
        return MenuRefusal::SceneNotReady;
    }
    return MenuRefusal::None;
}

MenuRefusal MenuPlayer::PressPlay(int stage) {
    const SaveData& save = SaveData::Instance();
    // Owning guns is not enough: the selected one must be among them. An empty list is told apart
    // only for the log, and both cases return NoGun.
    if (save.List_WeaponGot.Count() == 0 || save.List_WeaponGot.IndexOf(save.nowSelectWeapon) < 0) {
        // A save reaches the menu with a gun once the weapon shop has granted the first one;
        // playing without one would only bounce back, so this is reported, not papered over.
        if (save.List_WeaponGot.Count() == 0) {
            engine::log::Error("autoplay: stage {}: the save owns no gun to play with; counted as lost",
                               stage);
        } else {
            engine::log::Error(
                "autoplay: stage {}: the save selects gun {}, which it does not own ({} owned), so it owns "
                "no gun "
                "to play with; counted as lost",
                stage, save.nowSelectWeapon, save.List_WeaponGot.Count());
        }
        return MenuRefusal::NoGun;
    }
    StagePanel* panel = Panel();
    engine::GameObject* play = panel != nullptr ? FindUnder(panel->gameObject(), kPlayButton) : nullptr;
    if (play == nullptr) {
        engine::log::Error("autoplay: stage {}: the stage panel shows no {}", stage, kPlayButton);
        return MenuRefusal::NoMenu;
    }
    // Read before the click, so that the verdict below rests on the stamina the player had when
    // pressing Play.
    const int strengthBefore = save.strength;
    Click(kPlayButton);
    // Either outcome ends the wait: the battle has begun, or the stamina panel lies on top.
    auto decided = [this] {
        GameManager* gm = world_.FindObjectOfType<GameManager>();
        UIBase* top = UIManager::Instance()->Top();
        return (gm != nullptr && gm->gameState == GameState::Battle) ||
               (top != nullptr && top->gameObject()->name() == kStaminaPanel);
    };
    // The result is not needed, because the code below reads the state again to tell the outcomes
    // apart.
    RunUntil(decided, 1.0);
    UIBase* top = UIManager::Instance()->Top();
    if (top != nullptr && top->gameObject()->name() == kStaminaPanel) {
        engine::log::Error("autoplay: stage {}: Play opened the stamina panel (stamina {}); counted as lost",
                           stage, SaveData::Instance().strength);
        return MenuRefusal::NoStamina;
    }
    GameManager* gm = world_.FindObjectOfType<GameManager>();
    if (gm == nullptr || gm->gameState != GameState::Battle) {
        // With no battle and no panel, the stamina decides the reason: 0 gives NoStamina, while 1
        // or more means that the click itself had no effect.
        if (strengthBefore < 1) {
            engine::log::Error(
                "autoplay: stage {}: out of stamina ({}): Play started no battle and no stamina panel came "
                "up; "
                "counted as lost",
                stage, strengthBefore);
            return MenuRefusal::NoStamina;
        }
        engine::log::Error("autoplay: stage {}: the click on {} started no battle; counted as lost", stage,
                           kPlayButton);
        return MenuRefusal::PlayIgnored;
    }
    return MenuRefusal::None;
}

// Looks at the top pop-up only; a panel with that name lying under another one is not found, just
// as it could not be tapped.
engine::GameObject* MenuPlayer::TopPanelNamed(const char* name) const {
    UIBase* top = UIManager::Instance()->Top();
    return top != nullptr && top->gameObject()->name() == name ? top->gameObject() : nullptr;
}

bool MenuPlayer::Revive(bool free, bool ad) {
    if (!free && !ad) {
        return false;
    }
    RunUntil([this] { return TopPanelNamed(kFailPanel) != nullptr; }, kResultsGrace);
    engine::GameObject* panel = TopPanelNamed(kFailPanel);
    if (panel == nullptr) {
        return false;
    }
    engine::GameObject* button = free ? FindUnder(panel, kFreeReviveButton) : nullptr;
    // Also true when a free revive was wanted but its button is not shown. If ad is false as well,
    // no button remains and the method returns false without a click.
    const bool byAd = button == nullptr;
    if (byAd) {
        button = ad ? FindUnder(panel, kAdReviveButton) : nullptr;
    }
    if (button == nullptr) {
        return false;
    }
    // The full path is used because button names repeat between panels: btn_No is both the give-up
    // button and the rating question's "later".
    Click(button->path());
    // Both conditions are needed: the battle state alone would not show that the failure panel has
    // left the top.
    auto battling = [this] {
        GameManager* gm = world_.FindObjectOfType<GameManager>();
        return gm != nullptr && gm->gameState == GameState::Battle && TopPanelNamed(kFailPanel) == nullptr;
    };
    if (!RunUntil(battling, byAd ? kAdWait : kResultsGrace)) {
        engine::log::Warning("autoplay: the {} revive did not bring the battle back", byAd ? "ad" : "free");
        return false;
    }
    return true;
}

// A stage stored with 0 stars returns 0, while one that has no entry returns nothing, so callers
// can tell the two apart.
std::optional<int> MenuPlayer::RatedStars(int stage) {
    const auto& saved = SaveData2::Instance().List_LevelStarCount();
    if (auto it = saved.find(stage); it != saved.end()) {
        return it->second;
    }
    return std::nullopt;
}

ResultsAnswer MenuPlayer::ReturnToMenu(int stage, bool won, int standInStars, bool triple) {
    auto panelNamed = [this](const char* name) { return TopPanelNamed(name); };
    auto heading = [this] {
        StagePanel* p = Panel();
        return p != nullptr && p->switching();
    };
    RunUntil([&] { return panelNamed(kSuccessPanel) || panelNamed(kFailPanel) || heading() || MenuAtRest(); },
             kResultsGrace);
    ResultsAnswer answer = ResultsAnswer::StandIn;
    if (engine::GameObject* success = panelNamed(kSuccessPanel)) {
        // The collect button shows once the stars have landed.
        engine::Ref<engine::GameObject> panel(success);
        // The panel can be destroyed while frames run, so it is held by Ref and its end also stops
        // the wait.
        RunUntil([&] { return !panel.alive() || FindUnder(panel.get(), kCollectButton) != nullptr; });
        engine::GameObject* tripleButton = panel.alive() ? FindUnder(panel.get(), kTripleButton) : nullptr;
        if (triple && tripleButton != nullptr) {
            // The ad's reward closes the panel; without an ad the collect button still works.
            Click(tripleButton->path());
            RunUntil([&] { return panelNamed(kSuccessPanel) == nullptr; }, kAdWait);
        }
        // Asked again because the ad may have closed the panel already; the collect button is
        // pressed only if the panel is still on top.
        if (panelNamed(kSuccessPanel) != nullptr) {
            if (engine::GameObject* collect =
                    panel.alive() ? FindUnder(panel.get(), kCollectButton) : nullptr) {
                Click(collect->path());
            }
        }
        if (panelNamed(kSuccessPanel) != nullptr) {
            engine::log::Error("autoplay: stage {}: the results panel stayed up after {} was clicked", stage,
                               kCollectButton);
        }
        // Set even if the panel stayed up. The wait for the menu at the end decides whether the
        // return really worked.
        answer = ResultsAnswer::Collected;
    } else if (engine::GameObject* fail = panelNamed(kFailPanel)) {
        engine::Ref<engine::GameObject> panel(fail);
        if (engine::GameObject* giveUp = FindUnder(fail, kGiveUpButton)) {
            Click(giveUp->path());
        }
        answer = ResultsAnswer::GaveUp;
    } else if (heading() || MenuAtRest()) {
        // Nothing is left to answer here, and the final wait covers a switch that is still
        // running.
        answer = ResultsAnswer::GameReturned;
    } else {
        GameManager* gm = world_.FindObjectOfType<GameManager>();
        if (gm == nullptr) {
            engine::log::Error("autoplay: stage {}: no game manager to leave the stage with", stage);
            return ResultsAnswer::Stuck;
        }
        // No results panels in this build: keep the progress a player would have earned, so the
        // menu unlocks the next stage, and leave the way the game's own back path does.
        if (won) {
            SaveData& save = SaveData::Instance();
            // Progress only moves forward: winning stage 3 again with stage 7 completed leaves 7
            // in place, though the stars of stage 3 are stored anew.
            if (stage > save.CompleteLevel) {
                save.SetCompleteLevel(stage);
            }
            SaveData2::Instance().SetLevelStarCount(stage, standInStars);
        }
        engine::log::Info(
            "autoplay: stage {}: no results panel appeared; the runner stored the {} and goes back to the "
            "menu "
            "through GameManager::FailBackToMain",
            stage,
            won ? "stage as completed with " + std::to_string(standInStars) + " stars" : "loss (nothing)");
        gm->FailBackToMain();
    }
    // Common to all the branches above. A menu that does not come back turns any answer into
    // Stuck, and the log keeps the answer given before.
    if (!RunUntil([this] { return MenuAtRest(); })) {
        engine::log::Error("autoplay: stage {}: the menu did not come back within {} s after the battle ({})",
                           stage, kWaitLimit, ResultsAnswerName(answer));
        return ResultsAnswer::Stuck;
    }
    DismissRatingQuestion();
    return answer;
}

void MenuPlayer::DismissRatingQuestion() {
    // The question opens once the results panel has closed, a frame or two after home is back.
    RunUntil([this] { return TopPanelNamed(kRatePanel) != nullptr; }, kQuestionGrace);
    // Having no question is the normal case and not an error; the call then costs only the short
    // grace time.
    engine::GameObject* question = TopPanelNamed(kRatePanel);
    engine::GameObject* later = question != nullptr ? FindUnder(question, kRateLaterButton) : nullptr;
    if (later == nullptr) {
        return;
    }
    // The Ref outlives the click, so the wait below can tell a destroyed panel from one that has
    // shrunk to zero width.
    engine::Ref<engine::GameObject> panel(question);
    Click(later->path());
    // Off the stack at once, it still covers home while it shrinks away.
    RunUntil([&] { return !panel.alive() || panel->transform()->localScale().x == 0.0f; });
}

bool MenuPlayer::DismissSpeciesIntroductions() {
    // A stage introduces a handful of species at most; the bound keeps a panel that will not
    // close from holding the run.
    constexpr int kMostIntroductions = 16;
    // Frames for a panel to grow in before its button takes a tap.
    constexpr int kOpenFrames = 20;
    bool any = false;
    for (int i = 0; i < kMostIntroductions; ++i) {
        // Looked up anew on each pass, since closing one introduction can bring the next to the
        // top under the same name.
        engine::GameObject* panel = TopPanelNamed(kSpeciesPanel);
        engine::GameObject* close = panel != nullptr ? FindUnder(panel, kSpeciesCloseButton) : nullptr;
        if (close == nullptr) {
            break;
        }
        driver_.RunFrames(kOpenFrames);
        // The panel may have gone while those frames ran, and then there is nothing left to close.
        if (TopPanelNamed(kSpeciesPanel) == nullptr) {
            break;
        }
        Click(close->path());
        any = true;
        // Gives the closed panel time to leave and the next one time to come up before the top is
        // read again. One introduction takes 20 + 1 + 20 = 41 frames, so the bound of 16 allows at
        // most 656.
        driver_.RunFrames(kOpenFrames);
    }
    return any;
}

}  // namespace reef::autoplay
