/*
 * Runs the results screen of a won battle. OnEnter copies the score, trophy flag and star count
 * from the game manager, SetStar rates and stores the stage, and SetData advances progress and
 * handles the trophy; the stage list behind moves on after that. The score is paid on the way out,
 * by btn_GetClick once or by Ad1CallBack three times over, and collected_ lets one of them
 * through. Both ways pop this panel and the battle screen, return the game to the Menu state and
 * broadcast WonStageLeft.
 */
#include "src/ui/SuccessPanel.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/services/LogServerManager.h"
#include "src/services/tamiroLogManager.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {

constexpr const char* kBattlePanelName = "BattlePanel(Clone)";
constexpr const char* kCasualMode = "休闲模式";

// The badge goes white (shown) or clear; its label and any other part of it fade with it, so a
// hidden badge leaves no stray caption behind.
void SetAlpha(engine::Graphic* graphic, float alpha) {
    // SetData passes null when there is no menu or no badge.
    if (graphic == nullptr) {
        return;
    }
    graphic->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    for (engine::Graphic* part : graphic->gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        // The badge itself was set to plain white above; its parts keep their own colours and
        // change in alpha alone.
        if (part != graphic) {
            part->SetAlpha(alpha);
        }
    }
}

}  // namespace

// --- the trophy ---

void SuccessPanel::RecordTrophy(int trophyId) {
    SaveData2& save = SaveData2::Instance();
    save.SetTrophyGet(trophyId, true);
    save.SetTrophyTime(trophyId, 0);
    // The save is written first and does not depend on the log service, which may be absent.
    // Trophy 3 is logged as "Trophy3".
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogItemChange("Trophy" + std::to_string(trophyId), "奖杯获得");
    }
}

// --- rating ---

int SuccessPanel::StarsForScore(int score, int sumAttack) {
    // A stage whose creatures are worth nothing has no goal to measure against.
    if (sumAttack <= 0) {
        return 0;
    }
    // Against the marks the battle screen lit its stars at, so a win it showed with
    // three stars is stored with three (the marks are rounded, the exact shares are not).
    const std::array<int, 3> marks = BattlePanel::GoalMarks(sumAttack);
    int stars = 0;
    // Reaching a mark exactly counts: with marks of 40, 60 and 80, a score of 60 gives two stars
    // and 59 gives one.
    for (int mark : marks) {
        if (score >= mark) {
            ++stars;
        }
    }
    return stars;
}

// The product is formed in 64 bits and then clamped: 1,000,000,000 times 3 does not fit an int, so
// INT_MAX is paid instead of a wrapped, negative sum.
int SuccessPanel::Multiplied(int score, int factor) {
    const long long paid = static_cast<long long>(score) * factor;
    return static_cast<int>(std::clamp<long long>(paid, INT_MIN, INT_MAX));
}

// --- life cycle ---

void SuccessPanel::Reflect(engine::TypeBuilder<SuccessPanel>& t) {
    t.Base<UIBase>()
        .Field("array_Star", &SuccessPanel::array_Star)
        .Field("array_StarObj", &SuccessPanel::array_StarObj)
        .Field("btn_Get", &SuccessPanel::btn_Get)
        .Field("btn_Double", &SuccessPanel::btn_Double)
        .Field("text_Money", &SuccessPanel::text_Money)
        .Field("rawImage_Trophy", &SuccessPanel::rawImage_Trophy)
        .Field("Guang", &SuccessPanel::Guang)
        .Field("text_Score", &SuccessPanel::text_Score);
}

void SuccessPanel::Awake() {
    UIBase::Awake();
    // The click handlers hold a Ref and test alive(), so a click that comes after the panel is
    // destroyed does nothing.
    engine::Ref<SuccessPanel> self(this);
    if (engine::Button* get = btn_Get.get()) {
        get->onClick.AddListener([self] {
            if (self.alive()) {
                self->btn_GetClick();
            }
        });
    }
    // Despite the field's name, this button leads to the triple reward, by way of the ad.
    if (engine::Button* triple = btn_Double.get()) {
        triple->onClick.AddListener([self] {
            if (self.alive()) {
                self->btn_AdGetClick();
            }
        });
    }
}

void SuccessPanel::Update() {
    engine::GameObject* rays = Guang.get();
    if (rays == nullptr || !rays->activeInHierarchy()) {
        return;
    }
    // The angle is read back from the transform each frame, so no separate state is kept. At 20
    // degrees per second a full turn takes 18 seconds of scaled time.
    engine::Transform* tr = rays->transform();
    glm::vec3 euler = tr->localEulerAngles();
    euler.z += kGuangDegreesPerSecond * static_cast<float>(world().time().deltaTime);
    tr->SetLocalEulerAngles(euler);
}

void SuccessPanel::OnEnter() {
    UIBase::OnEnter();
    // Cleared on each opening, so the next win can be paid when the same panel is used again.
    collected_ = false;
    {
        GameManager* gm = GameManager::Instance();
        reward_ = gm->nowScore;
        trophy_ = gm->GetTrophy();
        shownStars_ = gm->nowStar;
    }
    // Has to come before SetStar, which starts the routine that shows the stars and the collect
    // button hidden here.
    ResetPanel();
    SetStar();
    SetData();

    GameManager* gm = GameManager::Instance();
    // Comes after SetStar and SetData because both read the won stage's level and score from the
    // game manager, and moving the list can bring in the next stage. After a win on stage 7 the
    // list goes to entry 8, and the snap is finished at once instead of gliding.
    if (StagePanel* stages = StagePanel::Instance.get()) {
        if (engine::ListView* list = stages->listView2.get()) {
            list->MovePanelToItemIndex(gm->nowLevel + 1, StagePanel::kSnapOffset);
            list->FinishSnapImmediately();
        }
    }
    gm->DestroyWeapon();
    // The battle is over: its screen goes now rather than showing through the results mixed
    // with the menu they open on (it leaves the stack when the reward is collected).
    if (BattlePanel* battle = BattlePanel::Instance()) {
        battle->transform()->SetLocalScale(glm::vec3(0.0f));
    }
    if (engine::Camera* camera = gm->sceneCamera.get()) {
        camera->SetEnabled(true);
    }
    Port<IMainMenu>(world()).ActivateHomePanel(1);
    tamiroLogManager::Send(tamiro_game_battlemap(gm->nowLevel, kBattleWon, kCasualMode));
    tamiroLogManager::Send(tamiro_game_button_show(adtype::通关多倍奖励));
}

void SuccessPanel::OnExit() {
    // Leaves at once: the menu is already showing behind it.
    auto& tweens = world().Service<engine::Tweens>();
    if (engine::Transform* c = content()) {
        // A scale tween still running would overwrite the zero scale set next, so it is stopped
        // first.
        tweens.Kill(c);
        c->SetLocalScale(glm::vec3(0.0f));
    }
    transform()->SetLocalScale(glm::vec3(0.0f));
    if (engine::GameObject* rays = Guang.get()) {
        rays->SetActive(false);
    }
    // Called directly, as there is no closing tween here whose end could call it.
    OnExitend();
}

// --- filling the panel ---

void SuccessPanel::SetStar() {
    GameManager* gm = GameManager::Instance();
    WaveManager* waves = WaveManager::instance();
    // Without a wave manager the goal is 0, so StarsForScore gives 0 and the score text ends in "/
    // 0".
    const int goal = waves != nullptr ? waves->sumAttack : 0;
    if (waves == nullptr) {
        engine::log::Warning(
            "SuccessPanel.SetStar: no WaveManager in the scene; stage {} is recorded with 0 stars",
            gm->nowLevel);
    }
    // This rating is worked out from the score and is what gets saved. It is separate from
    // shownStars_, the battle's own count, which OnEnter took before this call and which StarTween
    // plays.
    ratedStars_ = StarsForScore(gm->nowScore, goal);
    // The latest win's rating replaces the stored one, even a lower one.
    SaveData2::Instance().SetLevelStarCount(gm->nowLevel, ratedStars_);
    // The stage's entry in the list behind shows them at once, not after a restart.
    if (StagePanel* stages = StagePanel::Instance.get()) {
        stages->RefreshLevelList(gm->nowLevel);
    }
    StartCoroutine(StarTween(ratedStars_));
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogMissionPassEvent(std::to_string(gm->nowLevel), ratedStars_);
    }
    if (engine::Text* score = text_Score.get()) {
        score->SetText(DataManager::Instance()->GetLocalName("得分") + " " + std::to_string(gm->nowScore) +
                       " / " + std::to_string(goal));
    }
}

void SuccessPanel::SetData() {
    GameManager* gm = GameManager::Instance();
    if (engine::Text* money = text_Money.get()) {
        money->SetText(std::to_string(gm->nowScore));
    }

    SaveData& save = SaveData::Instance();
    // Winning stage 5 again when stage 9 is already completed changes neither the progress nor the
    // rating counter.
    if (gm->nowLevel > save.CompleteLevel) {
        save.SetCompleteLevel(gm->nowLevel);
        // The rating threshold comes from row 1 whichever stage was won. With a RateLevel of 5,
        // new stages count from stage 5 on, until the game has been rated.
        const MySceneData* first = MyData::GetSceneDataByID(1);
        if (first == nullptr) {
            engine::log::Error(
                "SuccessPanel.SetData: the stage table has no row 1; no rating prompt is counted");
        } else if (save.CompleteLevel >= first->RateLevel && !save.RatedGame) {
            ++save.showEvaluatenum;
            if (save.showEvaluatenum > 3) {
                // From 0 the counter runs 1, 2, 3, 0, 1, so the question is asked on the first and
                // the fifth counted win.
                save.showEvaluatenum = 0;
            }
            // The counter is changed as a plain field, so the save record has to be told about it
            // here.
            save.MarkChanged();
            // The first new stage that counts, and every fourth one after it, ends at home with
            // the rating question.
            if (save.showEvaluatenum == 1) {
                if (UIController* menu = world().FindObjectOfType<UIController>()) {
                    menu->ShowRate();
                }
            }
        }
    }

    // Looked up outside the progress branch, because the menu's badge has to be set on replayed
    // stages too.
    UIController* menu = world().FindObjectOfType<UIController>();
    engine::RawImage* menuBadge = menu != nullptr ? menu->rawImage_Trophy.get() : nullptr;
    if (gm->GetTrophy()) {
        const MySceneData* row = MyData::GetSceneDataByID(gm->nowLevel);
        SetAlpha(rawImage_Trophy.get(), 1.0f);
        ShowTrophy(0);
        SetAlpha(menuBadge, 1.0f);
        if (row == nullptr) {
            engine::log::Error(
                "SuccessPanel.SetData: the stage table has no row {}; the trophy is not recorded",
                gm->nowLevel);
        } else if (row->TrophyLevel != 0) {
            // A TrophyLevel of 0 means the row names no trophy, so nothing is recorded or paid for
            // it.
            RecordTrophy(row->TrophyLevel);
            Port<IResultsFishBowl>(world()).GetTrophy(row->TrophyLevel);
            PayTrophy(row->TrophyLevel);
        }
    } else {
        SetAlpha(rawImage_Trophy.get(), 0.0f);
        SetAlpha(menuBadge, 0.0f);
    }
    AudioManager::Instance()->PlaySound(AudioType::胜利, 1, false);
}

// Trophy money is paid while the panel opens, apart from the score in reward_, so the ad does not
// triple it. An amount of 0 or less adds no coins and writes no log entry.
void SuccessPanel::PayTrophy(int trophyId) {
    const int money = TrophyData::MoneyOf(DataManager::Instance()->list_TrophyData, trophyId);
    if (money <= 0) {
        return;
    }
    Port<IMainMenu>(world()).AddMoney(money, kSingleCoins);
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogMoneyChange(money, "奖杯获得");
    }
}

engine::Routine SuccessPanel::StarTween(int /*starCount*/) {
    if (engine::GameObject* rays = Guang.get()) {
        rays->SetActive(true);
    }
    // One step passes first and each star takes two more: three stars bring the collect button
    // after about 1.4 s, no stars after 0.2 s.
    co_await engine::WaitForSeconds(kStarStepSeconds);
    for (int i = 0; i < shownStars_; ++i) {
        const auto slot = static_cast<size_t>(i);
        // Each array is checked on its own, so a slot missing from one loses that visual while the
        // sound and the timing go on.
        if (slot < array_Star.size()) {
            if (engine::ParticleSystem* burst = array_Star[slot].get()) {
                // Stopped first so that a burst still running from before starts over.
                burst->Stop();
                burst->Play();
                burst->transform()->SetLocalScale(glm::vec3(20.0f));
            }
        }
        co_await engine::WaitForSeconds(kStarStepSeconds);
        if (slot < array_StarObj.size()) {
            if (engine::GameObject* star = array_StarObj[slot].get()) {
                star->SetActive(true);
            }
        }
        AudioManager::Instance()->PlaySound(AudioType::星星达成, 1, false);
        co_await engine::WaitForSeconds(kStarStepSeconds);
    }
    // Back() tests whether this button is active, so this line also opens the Esc way out.
    if (engine::Button* get = btn_Get.get()) {
        get->gameObject()->SetActive(true);
    }
}

void SuccessPanel::ResetPanel() {
    // Undoes what StarTween switched on, so a second opening does not begin with the last win's
    // stars.
    for (auto& star : array_StarObj) {
        if (engine::GameObject* go = star.get()) {
            go->SetActive(false);
        }
    }
    // The collect button comes with the last star, on every win.
    if (engine::Button* get = btn_Get.get()) {
        get->gameObject()->SetActive(false);
    }
}

// --- the two ways out ---

void SuccessPanel::btn_GetClick() {
    if (collected_) {
        return;
    }
    // Set before anything is paid, so a second click or a late ad reward arriving during the calls
    // below finds the win already collected.
    collected_ = true;
    GameManager* gm = GameManager::Instance();
    Port<IResultsFishBowl>(world()).winshowgetfish();
    IMainMenu& menu = Port<IMainMenu>(world());
    menu.ShowDownPanel(0);
    // Pays the score copied in OnEnter, not the manager's current nowScore, which may belong to
    // the next stage by now.
    menu.AddMoney(reward_, kSingleCoins);
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogMoneyChange(reward_, "结算单倍");
    }
    UIManager* panels = UIManager::Instance();
    panels->PopPanel(gameObject()->name());
    panels->PopPanel(kBattlePanelName);
    gm->gameState = GameState::Menu;
    AudioManager::Instance()->MuteBgm(false);
    if (trophy_) {
        DisableJiangBei();
    }
    close();
    // Sent last, so listeners find the panels popped and the game in the Menu state.
    EventCenter::Broadcast(EventTypeEnum::WonStageLeft);
}

bool SuccessPanel::Back() {
    engine::Button* get = btn_Get.get();
    // Before the stars have played the collect button is not there to press; after a payment
    // there is nothing left to leave by.
    if (collected_ || get == nullptr || !get->gameObject()->activeInHierarchy()) {
        return false;
    }
    btn_GetClick();
    return true;
}

void SuccessPanel::btn_AdGetClick() {
    if (collected_) {
        return;
    }
    // The ad may end after this panel is gone; the Ref then gives null and the callback does
    // nothing.
    engine::Ref<SuccessPanel> self(this);
    GameManager::Instance()->ShowRewardAD(
        [self] {
            if (SuccessPanel* panel = self.get()) {
                panel->Ad1CallBack();
            }
        },
        adtype::通关多倍奖励);
}

void SuccessPanel::Ad1CallBack() {
    // Checked again although btn_AdGetClick did so, because the collect button can pay the single
    // reward while the ad is pending.
    if (collected_) {
        engine::log::Warning("SuccessPanel: the reward was already collected; no triple reward");
        return;
    }
    collected_ = true;
    // Exact text: tools and people search the log for it.
    engine::log::Info("三倍奖励");
    Port<IResultsFishBowl>(world()).winshowgetfish();
    // The routine waits half a second before it closes anything, while the coins are added within
    // this call: a reward of 250 pays 750.
    StartCoroutine(CloseAfterTriple());
    Port<IMainMenu>(world()).AddMoney(Multiplied(reward_, 3), kTripleCoins);
    // Exact text: tools and people search the log for it.
    engine::log::Info("三倍奖励end");
}

engine::Routine SuccessPanel::CloseAfterTriple() {
    co_await engine::WaitForSeconds(kTripleCloseSeconds);
    // The managers are fetched after the wait, not before it, since loading a stage scene brings a
    // fresh game manager.
    UIManager* panels = UIManager::Instance();
    panels->PopPanel(gameObject()->name());
    panels->PopPanel(kBattlePanelName);
    Port<IMainMenu>(world()).ShowDownPanel(0);
    GameManager* gm = GameManager::Instance();
    gm->gameState = GameState::Menu;
    AudioManager::Instance()->MuteBgm(false);
    if (trophy_) {
        DisableJiangBei();
    }
    EventCenter::Broadcast(EventTypeEnum::WonStageLeft);
}

void SuccessPanel::close() {
    // Comes first, so StarTween cannot switch a star or the collect button on after the loops
    // below. It would also cancel a pending CloseAfterTriple, but btn_GetClick returns early once
    // the triple reward is taken.
    StopAllCoroutines();
    for (auto& burst : array_Star) {
        if (engine::ParticleSystem* ps = burst.get()) {
            ps->Stop();
        }
    }
    for (auto& star : array_StarObj) {
        if (engine::GameObject* go = star.get()) {
            go->SetActive(false);
        }
    }
}

// --- the trophy badge ---

void SuccessPanel::DisableJiangBei() {
    // Hides this panel's badge; the menu's own trophy badge is left as SetData set it. ShowTrophy
    // switches this one on again at the next trophy.
    if (engine::RawImage* badge = rawImage_Trophy.get()) {
        badge->gameObject()->SetActive(false);
    }
}

void SuccessPanel::ShowTrophy(int /*index*/) {
    GameManager::Instance()->SetGetTrophy(true);
    if (engine::RawImage* badge = rawImage_Trophy.get()) {
        // Hidden at the last win's exit; this win shows it again.
        badge->gameObject()->SetActive(true);
        // The badge is put back on its anchor point; a transform that is not a RectTransform keeps
        // its place.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(badge->transform())) {
            rt->SetAnchoredPosition(glm::vec2(0.0f));
        }
        // Starts from nothing so the tween has something to grow: after the 0.4 s delay it takes
        // 0.3 s, reaching full size at about 0.7 s with a slight overshoot on the way.
        badge->transform()->SetLocalScale(glm::vec3(0.0f));
        // The badge pops in once the card has grown in.
        world()
            .Service<engine::Tweens>()
            .Scale(badge->transform(), 1.0f, kTrophyPopSeconds)
            .SetDelay(kTrophyPopDelay)
            .SetEase(engine::Ease::OutBack);
    }
}

}  // namespace reef
