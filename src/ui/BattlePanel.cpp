/*
 * Runs the battle screen of a stage: the score bar with its three star marks, the bullet icons and
 * count, the score popup, and the routines that lead to the success or fail panel. Listeners are
 * attached in Awake and on the first enable, while OnEnter and OnExit set up and clear each stay
 * on screen. The game manager reports score and bullet changes to Display, which starts a bar
 * tween; Update then lights stars from the bar's animated fill, not from the score. The third star
 * starts SuccessRoutine, and an empty supply starts NoBulletRoutine, which gives way if three
 * stars are lit by then.
 */
#include "src/ui/BattlePanel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/core/GameObjectPool.h"
#include "src/data/LanguageManager.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/ui/BattlePanelParts.h"
#include "src/ui/ShowEnemyPanel.h"
#include "src/ui/UIManager.h"

namespace reef {

using battle_panel::Show;

namespace {

// n x total / 100 to the nearest `unit`, a half going to the even multiple, in integers:
// in floating point 0.6 x 75 comes out a hair above 45, and the half (4.5 tens) would
// then round up instead of to the even 4.
long long ShareToNearest(long long percent, long long total, long long unit) {
    // Keeping the division as quotient and remainder makes the half test exact. 60 % of 75 in
    // tens: scaled 4500, step 1000, units 4, rest 500, a half on an even count, so 40. 60 % of 125
    // gives 7 units and rest 500, so the odd 7 goes up and the result is 80. The remainder test
    // expects a total that is not negative, which GoalMarks checks before calling.
    const long long scaled = percent * total;
    const long long step = 100 * unit;
    long long units = scaled / step;
    const long long rest = scaled % step;
    if (2 * rest > step || (2 * rest == step && units % 2 == 1)) {
        ++units;
    }
    return units * unit;
}

}  // namespace

// Returns the scores that earn one, two and three stars: 40, 60 and 80 % of the goal, in tens
// where possible. A goal of 200 gives 80, 120 and 160. A goal of 0 or less gives three zeros.
std::array<int, 3> BattlePanel::GoalMarks(int sumAttack) {
    std::array<int, 3> marks{};
    if (sumAttack <= 0) {
        return marks;
    }
    for (int i = 0; i < 3; ++i) {
        marks[static_cast<size_t>(i)] = static_cast<int>(ShareToNearest(20 * i + 40, sumAttack, 10));
    }
    // Tens are kept only if the marks are positive and strictly rising. A goal of 20 rounds to 10,
    // 10 and 20, which fails here, and the loop below gives 8, 12 and 16 instead.
    if (marks[0] > 0 && marks[0] < marks[1] && marks[1] < marks[2]) {
        return marks;
    }
    // A goal too small for tens would light two stars at once (or one at the first kill):
    // whole points then, each mark at least one above the last.
    int last = 0;
    for (int i = 0; i < 3; ++i) {
        const int mark = static_cast<int>(ShareToNearest(20 * i + 40, sumAttack, 1));
        // The push above the last mark can pass the goal itself: for a goal of 2 the rounded
        // shares are 1, 1 and 2, and the marks become 1, 2 and 3. PlaceGoalMarks and UpdateStars
        // both allow for a mark beyond the goal.
        marks[static_cast<size_t>(i)] = std::max(mark, last + 1);
        last = marks[static_cast<size_t>(i)];
    }
    return marks;
}

float BattlePanel::GoalRatio(int score, int sumAttack) {
    // A stage whose creatures added nothing to the goal has no bar to fill:
    // without this the marks and the "full" test divide by zero.
    if (sumAttack <= 0) {
        return 0.0f;
    }
    // The ratio is not capped: a score of 150 on a goal of 100 gives 1.5. Code that needs a
    // position on the bar has to clamp it.
    return static_cast<float>(score) / static_cast<float>(sumAttack);
}

// --- life cycle ---

void BattlePanel::SetLocalisedText(const std::string& /*text*/) {
    // The text passed in is dropped; the call itself is the cue to run the same refresh that
    // OnEnter and BulletNumChanged use.
    renewbulletnum();
}

void BattlePanel::Awake() {
    UIBase::Awake();
    instance = this;
    LanguageManager::Instance().addtex(engine::Ref<ILocalisedLabel>(this), "");
    if (engine::Transform* stars = _starParent.get()) {
        for (engine::Transform* star : stars->children()) {
            star->gameObject()->SetActive(false);
        }
    }
    // An unset button is skipped, so a layout may lack any of these. The paired BTN_ and newBtn_
    // buttons lead to the same handler.
    auto wire = [](const engine::Ref<engine::Button>& button, std::function<void()> action) {
        if (engine::Button* b = button.get()) {
            b->onClick.AddListener(std::move(action));
        }
    };
    wire(infraredbtn, [this] { OnInfraredClick(); });
    wire(BTN_capture, [this] { OnCaptureClick(); });
    wire(newBtn_capture, [this] { OnCaptureClick(); });
    wire(BTN_blast, [this] { OnBlastClick(); });
    wire(newBtn_blast, [this] { OnBlastClick(); });
    wire(BTN_bait, [this] { OnBaitClick(); });
    wire(newBtn_bait, [this] { OnBaitClick(); });
    wire(touchnotbullet, [this] { OnUnloadClick(); });
    // Stocks change when a special bullet is fired and when an ad refills them.
    SaveData2::Instance().BulletNumChanged += CallBack<>(this, &BattlePanel::renewbulletnum);
}

// The body runs on the first enable only. Without the flag, each later enable would add the back
// button's listener and the event listener again, and one click would act several times.
void BattlePanel::OnEnable() {
    if (!firstEnabled_) {
        return;
    }
    firstEnabled_ = false;
    if (engine::Text* text = pointTxt.get()) {
        Show(battle_panel::Parent(text), false);
    }
    EventCenter::AddListener(EventTypeEnum::Text_BulletNumByString,
                             CallBack<int, int>(this, &BattlePanel::Text_BulletNumByString));
    if (engine::Button* back = btn_Back.get()) {
        back->onClick.AddListener([this] { OnBackClick(); });
    }
    // FlyStar starts star j from entry j of this list. A missing image still adds a zero vector,
    // so the entries after it keep their index.
    _list_exp_temp.clear();
    for (const auto& image : list_ExpImage) {
        _list_exp_temp.push_back(image ? image->transform()->position() : glm::vec3(0.0f));
    }
    renewbulletnum();
}

// The panel can be disabled without OnExit having run, so the port is withdrawn here as well.
// OnExit and OnDestroy make the same call, which means it can run more than once for one install.
void BattlePanel::OnDisable() {
    UninstallPort<IBattleScreen>(world(), this);
}

// Takes back the registrations that would call into this object after it is gone: the port, the
// manager's two events, the bullet text event and the stock event.
void BattlePanel::OnDestroy() {
    StopInfrared();
    UninstallPort<IBattleScreen>(world(), this);
    Unsubscribe();
    EventCenter::RemoveListener(EventTypeEnum::Text_BulletNumByString,
                                CallBack<int, int>(this, &BattlePanel::Text_BulletNumByString));
    SaveData2::Instance().BulletNumChanged -= CallBack<>(this, &BattlePanel::renewbulletnum);
    // Another panel may have set instance in its own Awake since; clearing it without this test
    // would drop that newer panel.
    if (instance.get() == this) {
        instance.reset();
    }
}

// Prefers the manager the panel is subscribed to. The result of the search is neither stored nor
// subscribed here, and it can be null, so callers test it. Code that waits calls this again
// afterwards instead of keeping the pointer.
GameManager* BattlePanel::Manager() {
    if (GameManager* gm = manager_.get()) {
        return gm;
    }
    // The game manager belongs to the stage scene and is replaced with it;
    // the panel outlives those reloads, so it looks the current one up.
    return world().FindObjectOfType<GameManager>(true);
}

// Moves the two handlers from the manager held so far to the given one. Null just detaches,
// leaving the panel without score or bullet notifications.
void BattlePanel::Subscribe(GameManager* gm) {
    if (gm == manager_.get()) {
        return;
    }
    Unsubscribe();
    if (gm == nullptr) {
        return;
    }
    gm->PropertyChanged += CallBack<engine::Object*, std::string>(this, &BattlePanel::Display);
    gm->GameFailure += CallBack<>(this, &BattlePanel::HitAttackExit);
    manager_ = gm;
}

void BattlePanel::Unsubscribe() {
    // A manager that was destroyed with its scene reads as null here, so there is nothing to
    // detach and only the reference is cleared.
    if (GameManager* old = manager_.get()) {
        old->PropertyChanged -= CallBack<engine::Object*, std::string>(this, &BattlePanel::Display);
        old->GameFailure -= CallBack<>(this, &BattlePanel::HitAttackExit);
    }
    manager_.reset();
}

void BattlePanel::OnEnter() {
    UIBase::OnEnter();
    entered_ = true;
    manager_.reset();
    Subscribe(world().FindObjectOfType<GameManager>(true));
    GameManager* gm = Manager();
    if (gm == nullptr) {
        engine::log::Error("BattlePanel: no GameManager in the scene; the battle screen does nothing");
    }
    InstallPort<IBattleScreen>(world(), this);

    SetUpGoal();
    Show(gameObject_ReadyTween.get(), true);
    if (engine::Button* unload = touchnotbullet.get()) {
        Show(unload->gameObject(), false);
    }
    closeLens();
    // Makes the next Update that finds a manager call ShowNewFish, once for each opening.
    isopen = false;
    if (engine::Button* back = btn_Back.get()) {
        back->SetInteractable(true);
    }
    // A fresh readout: nothing aimed at, nothing loaded.
    SetTargetName("");
    SetTargetDescribe("");
    ShowTargetImages(false);
    setshowhit(-1);
    setbullettype("");
    StopPopup();
    StartCoroutine(Banners());

    if (gm != nullptr) {
        // Levels start at 1, so a nowLevel of 0 or less has no row to look up.
        const MySceneData* row = gm->nowLevel > 0 ? MyData::GetSceneDataByID(gm->nowLevel) : nullptr;
        if (row != nullptr && row->TrophyLevel != 0) {
            const auto& won = SaveData2::Instance().List_TrophyGet();
            auto it = won.find(row->TrophyLevel);
            // A trophy without an entry in the save counts as not won, the same as an entry set to
            // false. Only then is the manager told that this stage can still give it.
            if (it == won.end() || !it->second) {
                gm->SetGetTrophy(true);
            }
        }
        gm->nowStar = 0;
        gm->hasattacking = false;
        gm->canShowDanger = true;
        gm->CantMoveScreen = false;
    }
    ResetStars();
    CloseStarBursts();
    HideWarning();
    // With these two values Update waits for a first positive supply before it reacts to an empty
    // one. Otherwise a stage whose bullets arrive after the panel opens would start the fail
    // routine at once.
    startCheckBullet = false;
    hasbullet = true;

    StopInfrared();
    if (engine::Button* button = infraredbtn.get()) {
        button->SetInteractable(true);
        battle_panel::SetSprite(button, infraredactivesprite);
    }
    if (engine::Image* ring = infraredTime.get()) {
        ring->SetFillAmount(1.0f);
    }
    Show(gameObject_FinishTween.get(), false);

    ShowNewHints(gm != nullptr ? gm->nowLevel : 0);

    if (gm != nullptr) {
        // Read directly here because Display only hears about later changes; values set before the
        // panel opened would not show.
        SetBulletNumber(gm->bulletNumber);
        ShowBulletCount(gm);
        ShowScore(gm);
    }
    renewbulletnum();
}

// Left is the manager's supply, right is the count of the weapon in hand, or 0 while there is no
// weapon.
void BattlePanel::ShowBulletCount(GameManager* gm) {
    IPlayerWeapon* weapon = gm->nowWeapon.get();
    Text_BulletNumByString(gm->bulletNumber, weapon != nullptr ? weapon->BulletCount() : 0);
}

void BattlePanel::ShowScore(GameManager* gm) {
    if (engine::Text* text = text_Score.get()) {
        // The goal is read from the wave manager at each call, not from goalTotal_, so the text is
        // right even before SetUpGoal has run again for a late goal.
        WaveManager* wave = WaveManager::instance();
        text->SetText(std::to_string(gm->nowScore) + " / " +
                      std::to_string(wave != nullptr ? wave->sumAttack : 0));
    }
}

void BattlePanel::CloseStarBursts() {
    for (const auto& burst : starBursts_) {
        if (engine::GameObject* go = burst.get()) {
            // The burst came from the pool, so it is switched off and not destroyed. Its scale
            // tween is stopped first, or it would go on resizing an object the pool may hand out
            // again.
            world().Service<engine::Tweens>().Kill(go->transform());
            go->SetActive(false);
        }
    }
    starBursts_.clear();
}

void BattlePanel::OnExit() {
    // The battle screen leaves at once rather than shrinking over the results.
    if (engine::Transform* c = content()) {
        c->SetLocalScale(glm::vec3(0.0f));
    }
    transform()->SetLocalScale(glm::vec3(0.0f));
    StopPopup();
    // This ends the banner, popup, success and no-bullet routines together, so none of them can
    // push a result panel after the exit. A stopped routine does not clear its own handle, hence
    // the reset below.
    StopAllCoroutines();
    waitPointTxtCR = {};
    auto& tweens = world().Service<engine::Tweens>();
    barTween_.Kill();
    addBulletTween_.Kill();
    if (engine::Transform* stars = _starParent.get()) {
        // Left running, FlyStar's tweens would go on to mark goals and play sounds after the panel
        // has closed.
        for (engine::Transform* star : stars->children()) {
            tweens.Kill(star);
        }
    }
    for (engine::Transform* banner : {ready.get(), go.get()}) {
        if (banner != nullptr) {
            tweens.Kill(banner);
        }
    }
    if (engine::GameObject* finish = gameObject_FinishTween.get()) {
        tweens.Kill(finish->transform());
    }
    startCheckBullet = false;
    StopInfrared();
    HideWarning();
    CloseStarBursts();
    entered_ = false;
    UninstallPort<IBattleScreen>(world(), this);
}

// --- goal, bar and stars ---

void BattlePanel::SetUpGoal() {
    // Runs on entry, and again from Update if the goal was still 0 then, so it puts the bar and
    // the marks fully back to their starting look.
    if (engine::Image* bar = image_Score.get()) {
        bar->SetFillAmount(0.0f);
    }
    WaveManager* wave = WaveManager::instance();
    goalTotal_ = wave != nullptr ? wave->sumAttack : 0;
    const std::array<int, 3> marks = GoalMarks(goalTotal_);
    PlaceGoalMarks(marks);
    if (GameManager* gm = Manager()) {
        ShowScore(gm);
    }
    for (size_t i = 0; i < 3; ++i) {
        // The marks are kept as shares of the goal because UpdateStars compares them with the
        // bar's fill. A goal of 75 has marks 30, 40 and 60, stored as 0.4, about 0.533 and 0.8.
        getnumber[i] = GoalRatio(marks[i], goalTotal_);
        engine::Transform* mark = i < list_Goal.size() ? list_Goal[i].get() : nullptr;
        if (mark == nullptr) {
            continue;
        }
        // A mark shows its "Image" child with the score until its star lands; FlyStar then swaps
        // it for the "Star" child.
        battle_panel::ShowChild(mark, "Star", false);
        battle_panel::ShowChild(mark, "Image", true);
        if (engine::Transform* label = mark->Find("Image/Text")) {
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) {
                text->SetText(std::to_string(marks[i]));
            }
        }
    }
}

void BattlePanel::PlaceGoalMarks(const std::array<int, 3>& marks) {
    // Each mark sits where its own score is on the bar: the marks are rounded (to tens, or to
    // whole points on a small stage), so they may stand away from 40, 60 and 80 %. Marks that
    // would cover each other are spread evenly around the point they share.
    constexpr float kMarkGap = 44.0f;
    std::array<engine::RectTransform*, 3> rects{};
    std::array<float, 3> ratio{};
    float width = 0;
    for (size_t i = 0; i < 3; ++i) {
        // A missing mark, or one that is not a RectTransform, ends the method before anything has
        // been moved, so the layout stays as it was.
        rects[i] = i < list_Goal.size() ? dynamic_cast<engine::RectTransform*>(list_Goal[i].get()) : nullptr;
        if (rects[i] == nullptr) {
            return;
        }
        if (auto* bar = dynamic_cast<engine::RectTransform*>(rects[i]->parent())) {
            width = bar->rect().width;
        }
        // Clamped because a small goal can have a mark beyond its end: mark 3 on a goal of 2 is
        // 1.5 and is placed at the right edge.
        ratio[i] = std::clamp(GoalRatio(marks[i], goalTotal_), 0.0f, 1.0f);
    }
    std::array<float, 3> x{};
    for (size_t i = 0; i < 3; ++i) {
        x[i] = ratio[i] * width;
    }
    // A spread can close on the next mark: settle again until nothing covers anything.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t first = 0; first < 3;) {
            size_t last = first;
            // Collects a run of neighbours closer than the gap. The 0.01 of slack keeps marks
            // already set 44 apart from being grouped again through float rounding.
            while (last + 1 < 3 && x[last + 1] - x[last] < kMarkGap - 0.01f) {
                ++last;
            }
            // The run is centred between its outer marks. Marks at 100 and 120 share the centre
            // 110 and move to 88 and 132. A mark alone is its own centre and does not move.
            const float centre = (x[first] + x[last]) * 0.5f;
            for (size_t i = first; i <= last; ++i) {
                x[i] = centre +
                       (static_cast<float>(i - first) - static_cast<float>(last - first) * 0.5f) * kMarkGap;
            }
            first = last + 1;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        rects[i]->SetAnchorMin({ratio[i], 0.5f});
        rects[i]->SetAnchorMax({ratio[i], 0.5f});
        // The anchor already holds the mark's share of the bar, so only the shift from spreading
        // is left as an offset. On a bar 400 wide, a mark at 0.25 moved from 100 to 88 gets -12; a
        // mark that was not moved gets 0.
        rects[i]->SetAnchoredPosition({x[i] - ratio[i] * width, 0.0f});
    }
}

void BattlePanel::ResetStars() {
    // The current and the previous flags are cleared together, since UpdateStars lights a star on
    // the change between them.
    donefillamount = false;
    flag_star_1 = flag_star_2 = flag_star_3 = false;
    last_flag_star_1 = last_flag_star_2 = last_flag_star_3 = false;
    PlayEnd_1 = PlayEnd_2 = PlayEnd_3 = false;
    if (engine::Transform* stars = _starParent.get()) {
        for (engine::Transform* star : stars->children()) {
            star->gameObject()->SetActive(false);
        }
    }
}

// Handles two property names and ignores others. The sender is not used; the values are read from
// Manager(), and reports that arrive while the panel is not entered are dropped.
void BattlePanel::Display(engine::Object* /*sender*/, std::string property) {
    GameManager* gm = Manager();
    if (gm == nullptr || !entered_) {
        return;
    }
    if (property == "NowScore") {
        SetGoalStar();
        ShowScore(gm);
    } else if (property == "BulletNumber") {
        SetBulletNumber(gm->bulletNumber);
        // The count follows the supply too: the first bullets arrive after the panel has
        // opened, and a revive refills them without a shot.
        ShowBulletCount(gm);
    }
}

void BattlePanel::SetGoalStar() {
    engine::Image* bar = image_Score.get();
    GameManager* gm = Manager();
    if (bar == nullptr || gm == nullptr) {
        return;
    }
    WaveManager* wave = WaveManager::instance();
    const float target = GoalRatio(gm->nowScore, wave != nullptr ? wave->sumAttack : 0);
    // Only one tween may drive the bar. The new one starts from the fill shown at that moment, so
    // quick kills carry the bar on from where it is instead of restarting it.
    barTween_.Kill();
    engine::Ref<engine::Image> barRef(bar);
    barTween_ = world().Service<engine::Tweens>().To<float>(
        [barRef] { return barRef ? barRef->fillAmount() : 0.0f; },
        [this, barRef](const float& v) {
            if (engine::Image* b = barRef.get()) {
                b->SetFillAmount(v);
            }
            if (v < 1.0f) {
                return;
            }
            // Reached only with a full bar. Until the third mark's star has landed and is active,
            // the back button is locked, so the player cannot leave while the win is still being
            // shown.
            engine::Transform* third = list_Goal.size() > 2 ? list_Goal[2].get() : nullptr;
            engine::Transform* star = third != nullptr ? third->Find("Star") : nullptr;
            if (star == nullptr || !star->gameObject()->activeSelf()) {
                if (engine::Button* back = btn_Back.get()) {
                    back->SetInteractable(false);
                }
            }
        },
        target, 1.0f, bar);
}

void BattlePanel::UpdateStars() {
    const float fill = image_Score ? image_Score->fillAmount() : 0.0f;
    // Copying the flags before they are updated makes each star fly exactly on the frame its flag
    // turns on. The flags stay set, so a bar that drops later does not take a star back.
    last_flag_star_1 = flag_star_1;
    last_flag_star_2 = flag_star_2;
    last_flag_star_3 = flag_star_3;
    // Strictly above the mark: a bar exactly on it has not passed it yet. A small goal can
    // round a mark up to the whole goal or past it, where a bar (full at 1) can never be
    // above it: a full bar reaches such a mark, or the stage could not be won.
    const auto reached = [fill](float mark) { return fill > mark || (mark >= 1.0f && fill >= 1.0f); };
    flag_star_1 = flag_star_1 || reached(getnumber[0]);
    flag_star_2 = flag_star_2 || reached(getnumber[1]);
    flag_star_3 = flag_star_3 || reached(getnumber[2]);
    // One frame can pass several marks. Going from first to third leaves nowStar at the highest
    // one.
    if (flag_star_1 && !last_flag_star_1) {
        FlyStar(0);
    }
    if (flag_star_2 && !last_flag_star_2) {
        FlyStar(1);
    }
    if (flag_star_3 && !last_flag_star_3) {
        FlyStar(2);
    }
}

void BattlePanel::FlyStar(int index) {
    const size_t j = static_cast<size_t>(index);
    GameManager* gm = Manager();
    if (gm != nullptr) {
        // NoBulletRoutine reads this count to tell whether the stage was won while it waited.
        gm->nowStar = index + 1;
    }
    engine::Transform* stars = _starParent.get();
    engine::Transform* star =
        stars != nullptr && index < stars->childCount() ? stars->GetChild(index) : nullptr;
    if (star != nullptr) {
        auto& tweens = world().Service<engine::Tweens>();
        tweens.Kill(star);
        star->gameObject()->SetActive(true);
        if (j < _list_exp_temp.size()) {
            star->SetPosition(_list_exp_temp[j]);
        }
        star->SetLocalScale(glm::vec3(0.0f));
        engine::Ref<engine::Transform> starRef(star);
        // The star grows for 0.2 s, then shrinks and moves for 0.5 s, and only on landing does the
        // goal mark change. The whole flight takes 0.7 s. The callbacks hold a Ref because the
        // star may be gone when they run.
        tweens.Scale(star, 1.0f, 0.2f).OnComplete([this, starRef, j] {
            engine::Transform* s = starRef.get();
            if (s == nullptr) {
                return;
            }
            auto& t = world().Service<engine::Tweens>();
            t.Scale(s, 0.1f, 0.5f);
            engine::Transform* dest = j < _starInitPos.size() ? _starInitPos[j].get() : nullptr;
            // Without a destination the star moves to where it already is, so the landing step
            // still runs and the goal is still marked.
            const glm::vec3 end = dest != nullptr ? dest->position() : s->position();
            t.Move(s, end, 0.5f).SetEase(engine::Ease::InSine).OnComplete([this, starRef, j] {
                if (engine::Transform* landed = starRef.get()) {
                    landed->gameObject()->SetActive(false);
                    ShowStarBurst(landed->position());
                }
                if (j < list_Goal.size() && list_Goal[j]) {
                    battle_panel::ShowChild(list_Goal[j].get(), "Star", true);
                    battle_panel::ShowChild(list_Goal[j].get(), "Image", false);
                }
                if (j < list_StarParticle.size() && list_StarParticle[j]) {
                    list_StarParticle[j]->Play();
                }
                AudioManager::Instance()->PlaySound(AudioType::星星达成);
            });
        });
    }
    // The third star ends the stage whether or not there was a star object to fly: the finish sign
    // grows in, the screen is locked and the success routine starts.
    if (index == 2) {
        if (engine::GameObject* finish = gameObject_FinishTween.get()) {
            finish->SetActive(true);
            finish->transform()->SetLocalScale(glm::vec3(0.0f));
            world().Service<engine::Tweens>().Scale(finish->transform(), 1.0f, 1.0f);
        }
        if (gm != nullptr) {
            gm->CantMoveScreen = true;
        }
        AudioManager::Instance()->PlaySound(AudioType::FINISH);
        StartCoroutine(SuccessRoutine());
    }
}

void BattlePanel::ShowStarBurst(const glm::vec3& at) {
    engine::GameObject* burstTemplate = _starLight.get();
    if (burstTemplate == nullptr) {
        return;
    }
    GameObjectPool* pool = GameObjectPool::Instance();
    engine::GameObject* burst = pool->CreateObject(burstTemplate, transform());
    if (burst == nullptr) {
        return;
    }
    burst->transform()->SetPosition(at);
    // The starting scale is set each time because a pooled object can still have the size its last
    // use left it with.
    burst->transform()->SetLocalScale(glm::vec3(0.4f));
    world().Service<engine::Tweens>().Scale(burst->transform(), 1.6f, 0.6f).SetEase(engine::Ease::OutQuad);
    if (auto* particles = burst->GetComponentInChildren<engine::ParticleSystem>()) {
        particles->Play();
    }
    // The growth takes 0.6 s, so the burst goes back to the pool at 1.0 s with its tween finished.
    pool->CloseGameObjectDelay(burst, 1.0f);
    battle_panel::Prune(starBursts_);
    // Kept so that CloseStarBursts can end the burst early when the panel closes.
    starBursts_.emplace_back(burst);
}

// --- bullets ---

void BattlePanel::SetBulletNumber(int count) {
    // A negative count is treated as 0 and clears the row of icons.
    count = std::max(0, count);
    battle_panel::Prune(list_Bullet);
    engine::Transform* parent = bulletContent.get();
    engine::GameObject* icon = item_Bullet.get();
    // Only the difference is created or removed. Without the parent or the icon template nothing
    // is added, and the loop ends instead of spinning.
    while (static_cast<int>(list_Bullet.size()) < count && parent != nullptr && icon != nullptr) {
        engine::GameObject* made = world().Instantiate(icon, parent);
        made->SetActive(true);
        list_Bullet.emplace_back(made);
    }
    // The oldest icon goes first. One that was already destroyed elsewhere is just dropped from
    // the list.
    while (static_cast<int>(list_Bullet.size()) > count) {
        if (engine::GameObject* first = list_Bullet.front().get()) {
            world().Destroy(first);
        }
        list_Bullet.erase(list_Bullet.begin());
    }
}

void BattlePanel::Text_BulletNumByString(int nowBulletNum, int sumBulletNum) {
    if (engine::Text* text = Text_BulletNum.get()) {
        text->SetText(std::to_string(nowBulletNum) + "/" + std::to_string(sumBulletNum));
    }
}

void BattlePanel::AddBullet(int count) {
    GameManager* gm = Manager();
    if (gm == nullptr) {
        return;
    }
    // Only the manager's number is changed here; the icons and the count follow when Display
    // receives "BulletNumber".
    gm->SetBulletNumber(gm->BulletNumber() + count);
    if (engine::Text* text = text_AddBullet.get()) {
        text->SetText("+" + std::to_string(count));
    }
    if (engine::Image* notice = image_AddBullet.get()) {
        if (auto* group = notice->gameObject()->GetComponent<engine::CanvasGroup>()) {
            // The notice fades in over 0.3 s, stays for 0.8 s and fades out over 0.3 s. The
            // fade-out is stored in the same handle, so a second pickup or OnExit can stop
            // whichever half is running.
            addBulletTween_.Kill();
            engine::Ref<engine::CanvasGroup> groupRef(group);
            auto& tweens = world().Service<engine::Tweens>();
            auto getter = [groupRef] { return groupRef ? groupRef->alpha : 0.0f; };
            auto setter = [groupRef](const float& v) {
                if (engine::CanvasGroup* g = groupRef.get()) {
                    g->alpha = v;
                }
            };
            addBulletTween_ =
                tweens.To<float>(getter, setter, 1.0f, 0.3f, group).OnComplete([this, getter, setter, group] {
                    addBulletTween_ = world()
                                          .Service<engine::Tweens>()
                                          .To<float>(getter, setter, 0.0f, 0.3f, group)
                                          .SetDelay(0.8f);
                });
        }
    }
    AudioManager::Instance()->PlaySound(AudioType::GetBullet);
}

// --- every frame ---

void BattlePanel::Update() {
    if (!entered_) {
        return;
    }
    ShowPalette();
    FlashWarning();
    FitNoFireStrip();
    ReadPadAndKeys();
    GameManager* gm = Manager();
    if (gm == nullptr) {
        return;
    }
    // ShowNewFish needs the manager's level, so it waits for the first frame that has one and does
    // not run from OnEnter.
    if (!isopen) {
        isopen = true;
        ShowNewFish();
    }
    WaveManager* wave = WaveManager::instance();
    // A goal of 0 at entry means the creatures were not spawned yet: set the
    // marks up once they are, before any star could have been lit.
    if (wave != nullptr && goalTotal_ <= 0 && wave->sumAttack > 0 && !flag_star_1) {
        SetUpGoal();
    }
    // Stays true for the rest of this stay, so that dropping to 0 later is seen as running out.
    if (gm->bulletNumber > 0) {
        startCheckBullet = true;
    }
    if (!startCheckBullet) {
        return;
    }
    // While time is slowed below the threshold, the bullet list and the back button are hidden;
    // both return with normal speed.
    const bool bulletTime = world().time().timeScale < kBulletTimeScale;
    Show(BulletList.get(), !bulletTime);
    if (engine::Button* back = btn_Back.get()) {
        Show(back->gameObject(), !bulletTime);
    }
    if (gm->gameState == GameState::Battle) {
        if (gm->bulletNumber > 0) {
            hasbullet = true;
            const float fill = image_Score ? image_Score->fillAmount() : 0.0f;
            if (fill >= 1.0f) {
                if (engine::Button* back = btn_Back.get()) {
                    back->SetInteractable(false);
                }
                // The first frame with a full bar goes on to UpdateStars, where a full bar reaches
                // every mark. Later frames stop here, so in this state nothing further down runs
                // again.
                if (donefillamount) {
                    return;
                }
                donefillamount = true;
            }
        } else if (hasbullet) {
            // hasbullet is cleared right after the start, so the routine starts once for each time
            // the supply runs out and not on every frame. A refill sets it again.
            StartCoroutine(NoBulletRoutine());
            hasbullet = false;
        }
        // This looks at the score itself, so the screen locks as soon as the goal is met, up to a
        // second before the bar's tween catches up.
        if (GoalRatio(gm->nowScore, wave != nullptr ? wave->sumAttack : 0) >= 1.0f) {
            gm->CantMoveScreen = true;
        }
    }
    // The callback is only set while the slot is empty. It holds a Ref because the wave manager
    // may still call it after this panel is destroyed. A new kill replaces a popup that is still
    // showing.
    if (wave != nullptr && !wave->OnDeathEvent_) {
        engine::Ref<BattlePanel> self(this);
        wave->OnDeathEvent_ = [self](int score) {
            if (BattlePanel* panel = self.get()) {
                panel->StopPopup();
                panel->waitPointTxtCR = panel->StartCoroutine(panel->PointTxt(score));
            }
        };
    }
    UpdateStars();
}

// --- routines ---

engine::Routine BattlePanel::Banners() {
    const std::array<engine::Ref<engine::Transform>, 2> banners{ready, go};
    for (size_t i = 0; i < banners.size(); ++i) {
        engine::Ref<engine::Transform> bannerRef = banners[i];
        engine::Transform* banner = bannerRef.get();
        // A missing banner is skipped without its one-second wait, so the other one appears at
        // once.
        if (banner == nullptr) {
            continue;
        }
        banner->gameObject()->SetActive(true);
        banner->SetLocalScale(glm::vec3(0.0f));
        world().Service<engine::Tweens>().Scale(banner, 1.0f, 1.0f);
        co_await engine::WaitForSeconds(1.0);
        // The banner is looked up again, as it may have been destroyed during the wait.
        if (engine::Transform* b = bannerRef.get()) {
            b->gameObject()->SetActive(false);
        }
    }
}

void BattlePanel::StopPopup() {
    // An id of 0 means no popup routine is running. The handle must be cleared here because a
    // stopped routine never reaches its own reset at the end.
    if (waitPointTxtCR.id != 0) {
        StopCoroutine(waitPointTxtCR);
        waitPointTxtCR = {};
    }
    popupTween_.Kill();
    if (engine::Text* text = pointTxt.get()) {
        if (engine::GameObject* popup = battle_panel::Parent(text)) {
            world().Service<engine::Tweens>().Kill(popup->transform());
            popup->SetActive(false);
        }
    }
}

engine::Routine BattlePanel::PointTxt(int score) {
    engine::Text* text = pointTxt.get();
    engine::GameObject* popup = text != nullptr ? battle_panel::Parent(text) : nullptr;
    if (popup == nullptr) {
        co_return;
    }
    popupTween_.Kill();
    popup->SetActive(true);
    const std::string label = "+" + std::to_string(score);
    text->SetText(label);
    // Half the popup's width, from the label's length: "+50" has 3 characters, so it is (3 x
    // kPopupCharWidth + kPopupPadding) / 2. The text sits 0.8 of that to the right and the second
    // child as far to the left.
    const float a = (static_cast<float>(label.size()) * kPopupCharWidth + kPopupPadding) * 0.5f;
    battle_panel::Place(text->transform(), {0.8f * a, 0.0f});
    if (popup->transform()->childCount() > 1) {
        battle_panel::Place(popup->transform()->GetChild(1), {-0.8f * a, 0.0f});
    }
    battle_panel::Place(popup->transform(), {kPopupOffX, kPopupY});

    engine::Ref<engine::Transform> popupRef(popup->transform());
    auto& tweens = world().Service<engine::Tweens>();
    auto slideTo = [&tweens, popupRef](float x, float seconds) {
        return tweens.To<float>(
            [popupRef] { return popupRef ? battle_panel::AnchoredX(popupRef.get()) : 0.0f; },
            [popupRef](const float& v) {
                if (engine::Transform* p = popupRef.get()) {
                    battle_panel::SetAnchoredX(p, v);
                }
            },
            x, seconds, popupRef.get());
    };
    popupTween_ = slideTo(0.0f, 0.3f).SetEase(engine::Ease::InExpo).OnComplete([] {
        AudioManager::Instance()->PlaySound(AudioType::获得钱);
    });
    // These waits follow the tweens: 0.3 s to slide in, 2 s in place, then 0.4 s for a slide out
    // of 0.3 s, so the popup is off screen before it is hidden. The whole takes 2.7 s.
    co_await engine::WaitForSeconds(0.3);
    co_await engine::WaitForSeconds(2.0);
    popupTween_ = slideTo(-kPopupOffX, 0.3f).SetEase(engine::Ease::OutExpo);
    co_await engine::WaitForSeconds(0.4);
    if (GameManager* gm = Manager()) {
        gm->CantMoveScreen = false;
    }
    if (engine::Transform* p = popupRef.get()) {
        p->gameObject()->SetActive(false);
    }
    // Tells StopPopup that there is no longer a routine to stop.
    waitPointTxtCR = {};
}

engine::Routine BattlePanel::SuccessRoutine() {
    // The third star needs 0.7 s to land, so the wait lets its mark light up before the success
    // panel covers it.
    co_await engine::WaitForSeconds(0.8);
    if (GameManager* gm = Manager()) {
        gm->gameState = GameState::Success;
    }
    UIManager::Instance()->PushPanel(UIPanelType::SuccessPanel);
}

engine::Routine BattlePanel::NoBulletRoutine() {
    GameManager* gm = Manager();
    IPlayerWeapon* weapon = gm != nullptr ? gm->nowWeapon.get() : nullptr;
    EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, 0,
                           weapon != nullptr ? weapon->BulletCount() : 0);
    // In these 1.5 s the bar's one-second tween from the last hit can still finish and light the
    // third star, which the test below then sees.
    co_await engine::WaitForSeconds(0.5);
    co_await engine::WaitForSeconds(1.0);
    gm = Manager();
    if (gm == nullptr || gm->nowStar > 2) {
        // Three stars: the success routine ends the stage.
        co_return;
    }
    gm->gameState = GameState::Fail;
    co_await engine::WaitForSeconds(0.0);
    co_await engine::WaitForSeconds(0.5);
    gm = Manager();
    // If the player died in the last half second, the state is Die and the fail panel is not
    // pushed on top.
    if (gm != nullptr && gm->gameState == GameState::Die) {
        co_return;
    }
    UIManager::Instance()->PushPanel(UIPanelType::FailPanel);
}

void BattlePanel::HitAttackExit() {
    if (GameManager* gm = Manager()) {
        gm->FailBackToMain();
    }
}

void BattlePanel::StopOtherPop() {
    // This also ends a NoBulletRoutine that is still waiting, which would otherwise push the fail
    // panel later.
    StopAllCoroutines();
    waitPointTxtCR = {};
    InfraredCR = {};
    // The countdown's routine is gone; night vision itself ends with the manager's own clock.
    infraredRunning_ = false;
    UIManager::Instance()->PopPanel("FailPanel(Clone)");
}

// --- species introduction ---

void BattlePanel::ShowNewFish() {
    GameManager* gm = Manager();
    if (gm == nullptr) {
        return;
    }
    SaveData& save = SaveData::Instance();
    const int level = gm->nowLevel;
    // Exact text: tools and people search the log for it.
    engine::log::Info("show new fish {} {}", save.addfishlever, level);
    // A stage below the saved counter was introduced before. With the counter at 3, entering stage
    // 3 goes on and leaves it at 4, so the next visit to stage 3 stops here.
    if (level < save.addfishlever) {
        return;
    }
    // Raised before the checks below, so a stage without a row, or the first one with nothing to
    // show, also moves the counter on.
    save.addfishlever += 1;
    save.MarkChanged();
    if (level < 1 || MyData::GetSceneDataByID(level) == nullptr) {
        return;
    }
    const auto& scenes = MyData::myscenedatas();
    auto it =
        std::find_if(scenes.begin(), scenes.end(), [level](const MySceneData& r) { return r.id == level; });
    if (it == scenes.end() || it == scenes.begin()) {
        // The first stage has nothing before it to compare with.
        return;
    }
    maxatk = it->atkMax;
    // The row before this one in table order, which need not have the id one lower. The begin()
    // test above makes sure it exists.
    smallatk = std::prev(it)->atkMax;
    engine::log::Info("{} - {}", maxatk, smallatk);
    nowleverenemy.clear();
    for (const MyEnemyData& row : MyData::myenemydatas()) {
        // New creatures are those above the previous stage's limit and up to this one's: with
        // limits 10 and 20, an atk of 10 is left out and 20 is included.
        if (row.atk > smallatk && row.atk <= maxatk) {
            nowleverenemy.push_back(row.id);
        }
    }
    if (!nowleverenemy.empty()) {
        ShowEnemyPanel::Present(nowleverenemy);
    }
}

// Each string repeats its member's exact spelling, odd ones such as waring and Texr_Bullet
// included. Whatever looks a field up by name depends on the string, so renaming a member does not
// mean the string may change too. Running state such as goalTotal_ and starBursts_ is not
// registered.
void BattlePanel::Reflect(engine::TypeBuilder<BattlePanel>& t) {
    t.Base<UIBase>()
        .Field("pointTxt", &BattlePanel::pointTxt)
        .Field("bulletContent", &BattlePanel::bulletContent)
        .Field("item_Bullet", &BattlePanel::item_Bullet)
        .Field("image_Score", &BattlePanel::image_Score)
        .Field("image_AddScore", &BattlePanel::image_AddScore)
        .Field("list_Goal", &BattlePanel::list_Goal)
        .Field("list_StarParticle", &BattlePanel::list_StarParticle)
        .Field("gameObject_ReadyTween", &BattlePanel::gameObject_ReadyTween)
        .Field("gameObject_FinishTween", &BattlePanel::gameObject_FinishTween)
        .Field("image_AddBullet", &BattlePanel::image_AddBullet)
        .Field("text_AddBullet", &BattlePanel::text_AddBullet)
        .Field("btn_Back", &BattlePanel::btn_Back)
        .Field("target_describe_txt", &BattlePanel::target_describe_txt)
        .Field("target_describe_icon", &BattlePanel::target_describe_icon)
        .Field("waring", &BattlePanel::waring)
        .Field("infraredbtn", &BattlePanel::infraredbtn)
        .Field("infraredTime", &BattlePanel::infraredTime)
        .Field("infraredactivesprite", &BattlePanel::infraredactivesprite)
        .Field("infraredinactivesprite", &BattlePanel::infraredinactivesprite)
        .Field("touchnotbullet", &BattlePanel::touchnotbullet)
        .Field("BulletList", &BattlePanel::BulletList)
        .Field("BTN_capture", &BattlePanel::BTN_capture)
        .Field("TEXT_capture", &BattlePanel::TEXT_capture)
        .Field("newBtn_capture", &BattlePanel::newBtn_capture)
        .Field("BTN_bait", &BattlePanel::BTN_bait)
        .Field("TEXT_bait", &BattlePanel::TEXT_bait)
        .Field("newBtn_bait", &BattlePanel::newBtn_bait)
        .Field("BTN_blast", &BattlePanel::BTN_blast)
        .Field("TEXT_blast", &BattlePanel::TEXT_blast)
        .Field("newBtn_blast", &BattlePanel::newBtn_blast)
        .Field("Texr_Bullet", &BattlePanel::Texr_Bullet)
        .Field("texr_showhit", &BattlePanel::texr_showhit)
        .Field("Text_BulletNum", &BattlePanel::Text_BulletNum)
        .Field("Texr_bullettype", &BattlePanel::Texr_bullettype)
        .Field("ready", &BattlePanel::ready)
        .Field("go", &BattlePanel::go)
        .Field("_starParent", &BattlePanel::_starParent)
        .Field("_starLight", &BattlePanel::_starLight)
        .Field("list_ExpImage", &BattlePanel::list_ExpImage)
        .Field("_starInitPos", &BattlePanel::_starInitPos)
        .Field("notshout", &BattlePanel::notshout)
        .Field("targetNamePanel", &BattlePanel::targetNamePanel)
        .Field("text_Score", &BattlePanel::text_Score)
        .Field("crosshair", &BattlePanel::crosshair);
}

}  // namespace reef
