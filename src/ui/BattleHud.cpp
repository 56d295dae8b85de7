/*
 * Shows the battle state by two routes. Bullets and score are pulled from GameManager and
 * WaveManager, both on a change notification and in every Update, and compared with the last shown
 * values before a label is rebuilt. The rest is pushed in through the IBattleScreen methods, which
 * write to the widgets at once. OnEnable installs the HUD, subscribes and resets what it shows;
 * OnDisable uninstalls and unsubscribes. A widget left unset is skipped.
 */
#include "src/ui/BattleHud.h"
#include "src/ui/DangerLabel.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/core/CallBack.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"

namespace reef {

namespace {

void SetLabel(engine::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->SetText(value);
    }
}

void Show(engine::GameObject* object, bool shown) {
    // Skipping a state the object already has lets callers repeat a request without another
    // SetActive.
    if (object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

}  // namespace

std::array<int, 3> BattleHud::GoalMarks(int sumAttack) {
    std::array<int, 3> marks{};
    for (int i = 0; i < 3; ++i) {
        // The mark is worked out in tens and scaled back after rounding. A total of 130 gives 5.2,
        // 7.8 and 10.4 tens, so the marks are 50, 80 and 100.
        double tens = (0.2 * i + 0.4) * sumAttack * 0.1;
        // nearbyint rounds a half to the even neighbour under the default rounding mode.
        marks[static_cast<size_t>(i)] = 10 * static_cast<int>(std::nearbyint(tens));
    }
    return marks;
}

int BattleHud::StarsFor(int score, int sumAttack) {
    // With a total of 0 all three marks would be 0 and a score of 1 would earn three stars.
    if (sumAttack <= 0) {
        return 0;
    }
    int stars = 0;
    for (int mark : GoalMarks(sumAttack)) {
        // With marks 50, 80 and 100, a score of 80 earns one star and 81 earns two.
        if (score > mark) {
            ++stars;
        }
    }
    return stars;
}

GameManager* BattleHud::Manager() {
    if (GameManager* gm = manager_.get()) {
        return gm;
    }
    // Looked up, never made: a HUD shown in a scene without a game manager stays idle.
    manager_ = world().FindObjectOfType<GameManager>(true);
    return manager_.get();
}

void BattleHud::OnEnable() {
    IBattleScreen::Install(this);
    // The flag keeps Display from being added twice. If there is no manager yet, nothing is
    // subscribed until the next enable, but the polling in Update still fills the labels once one
    // appears.
    if (GameManager* gm = Manager(); gm != nullptr && !subscribed_) {
        gm->PropertyChanged += CallBack<engine::Object*, std::string>(this, &BattleHud::Display);
        subscribed_ = true;
        // Entering a battle: the danger warning may show again and the view may turn.
        gm->hasattacking = false;
        gm->canShowDanger = true;
        gm->CantMoveScreen = false;
    }
    SetTargetName("");
    SetTargetDescribe("");
    ShowTargetImages(false);
    setshowhit(-1);
    setbullettype("");
    HideWarning();
    closeLens();
    // Forgets the last shown values, so the two refreshes below write their labels even when the
    // counts are the same as before or 0.
    shownBullets_ = shownBulletTotal_ = shownScore_ = shownGoal_ = -1;
    RefreshBullets();
    RefreshScore();
}

void BattleHud::OnDisable() {
    IBattleScreen::Uninstall(this);
    // Uses the stored reference instead of Manager(), because the handler has to come off the
    // manager it was added to and a new search is of no use here.
    if (GameManager* gm = manager_.get(); gm != nullptr && subscribed_) {
        gm->PropertyChanged -= CallBack<engine::Object*, std::string>(this, &BattleHud::Display);
    }
    subscribed_ = false;
}

void BattleHud::Display(engine::Object* /*sender*/, std::string property) {
    if (property == "BulletNumber") {
        RefreshBullets();
    } else if (property == "NowScore") {
        RefreshScore();
    }
}

void BattleHud::Update() {
    // The goal is known only once the stand has spawned the stage's creatures.
    RefreshScore();
    RefreshBullets();
    if (lensOpen_ && noFireStrip) {
        // The strip is measured in screen pixels whatever the canvas scale.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(noFireStrip->transform())) {
            float scale = 1.0f;
            if (auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>(true)) {
                // The floor keeps the division below from failing on a scale of 0. At scale 2 the
                // 250 pixel strip becomes 125 canvas units high.
                scale = std::max(1e-3f, canvas->scaleFactor());
            }
            glm::vec2 size = rt->sizeDelta();
            float height = kNoFireStripPixels / scale;
            // The size is written when it is really off, not every frame; the width stays as the
            // template set it.
            if (std::abs(size.y - height) > 0.01f) {
                rt->SetSizeDelta({size.x, height});
            }
        }
    }
}

void BattleHud::RefreshBullets() {
    GameManager* gm = Manager();
    int now = gm != nullptr ? gm->BulletNumber() : 0;
    int total = 0;
    if (gm != nullptr) {
        if (IPlayerWeapon* weapon = gm->nowWeapon.get()) {
            total = weapon->BulletCount();
        }
    }
    // Called each frame, so an unchanged pair must return before any text is formatted.
    if (now == shownBullets_ && total == shownBulletTotal_) {
        return;
    }
    shownBullets_ = now;
    shownBulletTotal_ = total;
    // Without a weapon, or with a weapon whose bullet count is 0, the label shows the current
    // number alone.
    SetLabel(bulletText.get(),
             total > 0 ? fmt::format("子弹 {}/{}", now, total) : fmt::format("子弹 {}", now));
}

void BattleHud::RefreshScore() {
    GameManager* gm = Manager();
    int score = gm != nullptr ? gm->NowScore() : 0;
    WaveManager* wave = WaveManager::instance();
    int goal = wave != nullptr ? wave->sumAttack : 0;
    if (score == shownScore_ && goal == shownGoal_) {
        return;
    }
    shownScore_ = score;
    shownGoal_ = goal;
    SetLabel(scoreText.get(), fmt::format("得分 {} / 目标 {}", score, goal));
    if (engine::Image* bar = scoreBar.get()) {
        // A score above the goal fills the bar and no more: 150 of 100 gives 1. A goal of 0 gives
        // an empty bar without dividing.
        bar->SetFillAmount(
            goal > 0 ? std::clamp(static_cast<float>(score) / static_cast<float>(goal), 0.0f, 1.0f) : 0.0f);
    }
    // Stars are worked out from the same score and goal as the bar, so the star row can change
    // only when one of them does.
    int stars = StarsFor(score, goal);
    std::string line;
    for (int i = 0; i < 3; ++i) {
        line += i < stars ? "★" : "☆";
    }
    SetLabel(starText.get(), line);
}

void BattleHud::SetTargetName(const std::string& text) {
    SetLabel(targetName.get(), text);
}

void BattleHud::SetTargetDescribe(const std::string& text) {
    SetLabel(targetDescribe.get(), text);
}

void BattleHud::ShowTargetImages(bool shown) {
    Show(targetPanel.get(), shown);
    if (engine::Image* icon = targetIcon.get()) {
        Show(icon->gameObject(), shown);
    }
}

void BattleHud::PlaceTargetReadout(const glm::vec2& describe, const glm::vec2& icon, const glm::vec2& name) {
    auto place = [](engine::Component* c, const glm::vec2& at) {
        if (c == nullptr) {
            return;
        }
        // A transform that is not a RectTransform has no anchored position and is left where it
        // is.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(c->transform())) {
            rt->SetAnchoredPosition(at);
        }
    };
    place(targetDescribe.get(), describe);
    place(targetIcon.get(), icon);
    if (engine::GameObject* panel = targetPanel.get()) {
        // The name position moves the panel, not the targetName label itself.
        place(panel->transform(), name);
    }
}

void BattleHud::setshowhit(int hitnum) {
    engine::Text* label = dangerText.get();
    if (label == nullptr) {
        return;
    }
    ShowDanger(*label, hitnum);
}

void BattleHud::changeshout(bool notshout) {
    // The flag starts false, so the strip keeps the template's colour until the first call with
    // true.
    if (notshout == isnotshout_) {
        return;
    }
    isnotshout_ = notshout;
    if (engine::Image* strip = noFireStrip.get()) {
        strip->color = notshout ? glm::vec4(0.6f, 0.3f, 0.0f, 0.55f) : glm::vec4(0.1f, 0.1f, 0.1f, 0.35f);
    }
}

void BattleHud::openLens() {
    if (lensOpen_) {
        return;
    }
    // Update sizes the strip only while this flag is set, so a strip shown in another way would
    // keep its old height.
    lensOpen_ = true;
    if (engine::Image* strip = noFireStrip.get()) {
        Show(strip->gameObject(), true);
    }
}

void BattleHud::closeLens() {
    // There is no early return as in openLens: OnEnable relies on this to hide a strip that the
    // template left active while the flag was still false.
    lensOpen_ = false;
    if (engine::Image* strip = noFireStrip.get()) {
        Show(strip->gameObject(), false);
    }
}

void BattleHud::setbullettype(const std::string& name) {
    // An empty name means no special bullet is loaded; the text is cleared and its panel hidden.
    if (name.empty()) {
        SetLabel(bulletTypeText.get(), "");
        Show(bulletTypePanel.get(), false);
        return;
    }
    SetLabel(bulletTypeText.get(), "已装配" + name);
    Show(bulletTypePanel.get(), true);
}

void BattleHud::ShowWarning() {
    Show(warning.get(), true);
}

void BattleHud::HideWarning() {
    Show(warning.get(), false);
}

void BattleHud::StopOtherPop() {
    // The stand-in starts no pop-ups of its own; the warning goes with the player.
    HideWarning();
}

void BattleHud::AddBullet(int count) {
    if (GameManager* gm = Manager()) {
        // The label is not touched here; the manager holds the count and RefreshBullets picks it
        // up, at the latest in the next Update.
        gm->SetBulletNumber(gm->BulletNumber() + count);
    }
}

void BattleHud::Reflect(engine::TypeBuilder<BattleHud>& t) {
    t.Field("crosshair", &BattleHud::crosshair)
        .Field("bulletText", &BattleHud::bulletText)
        .Field("scoreText", &BattleHud::scoreText)
        .Field("scoreBar", &BattleHud::scoreBar)
        .Field("starText", &BattleHud::starText)
        .Field("targetPanel", &BattleHud::targetPanel)
        .Field("targetName", &BattleHud::targetName)
        .Field("targetDescribe", &BattleHud::targetDescribe)
        .Field("targetIcon", &BattleHud::targetIcon)
        .Field("dangerText", &BattleHud::dangerText)
        .Field("bulletTypePanel", &BattleHud::bulletTypePanel)
        .Field("bulletTypeText", &BattleHud::bulletTypeText)
        .Field("warning", &BattleHud::warning)
        .Field("noFireStrip", &BattleHud::noFireStrip);
}

}  // namespace reef
