/*
 * Runs the home page on which the player picks a stage and a weapon and starts a battle. List
 * indices are stage ids: a finished snap sets the level and swaps the scene behind the menu, under
 * a fade in the menu state and plainly otherwise. Play checks the entry, a running switch and the
 * strength, then loads a freshly seeded scene and begins the battle and its replay record there.
 * The switches are coroutines sharing the switching_ count, and scendDataHid follows the scene
 * they load. Awake fills the model list and builds the list view that the first OnEnable relies
 * on.
 */
#include "src/ui/StagePanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "src/core/AudioManager.h"
#include "src/core/GameObjectPool.h"
#include "src/data/DataManager.h"
#include "src/data/LanguageManager.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/replay/ReplayRecorder.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/services/LogServerManager.h"
#include "src/services/tamiroLogManager.h"
#include "src/shooting/StartBullet.h"
#include "src/ui/JuHuaPanel.h"
#include "src/ui/LevelItem.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {
constexpr const char* kEntryTemplate = "level";
constexpr const char* kBulletPoolKey = "Bullet_Prefab";
constexpr double kCaptionFadeSeconds = 0.2;
// Degrees per second the snapped entry's background turns (clockwise).
constexpr float kSpinDegreesPerSecond = 360.0f * 0.05f;
}  // namespace

void StagePanel::Reflect(engine::TypeBuilder<StagePanel>& t) {
    t.Base<UIBase>()
        .Field("modelContent", &StagePanel::modelContent)
        .Field("listView2", &StagePanel::listView2)
        .Field("btn_Left", &StagePanel::btn_Left)
        .Field("btn_Right", &StagePanel::btn_Right)
        .Field("btn_Play", &StagePanel::btn_Play)
        .Field("text_WeaponCount", &StagePanel::text_WeaponCount)
        .Field("zhangjie", &StagePanel::zhangjie)
        .Field("illtext", &StagePanel::illtext)
        .Field("sea1", &StagePanel::sea1)
        .Field("sea2", &StagePanel::sea2)
        .Field("startbullet1", &StagePanel::startbullet1)
        .Field("startbullet2", &StagePanel::startbullet2)
        .Field("startbullet3", &StagePanel::startbullet3)
        .Field("AudioText", &StagePanel::AudioText)
        .Field("AudioValue", &StagePanel::AudioValue)
        .Field("image_BlackBg", &StagePanel::image_BlackBg);
}

// --- helpers ---

const MySceneData* StagePanel::StageRow(int64_t id) {
    // Checked before the cast below: list indices are 64-bit, and one above INT32_MAX would turn
    // into some other id. Index 0 ends here too, as stage ids start at 1.
    if (id < 1 || id > INT32_MAX) {
        return nullptr;
    }
    try {
        return MyData::GetSceneDataByID(static_cast<int>(id));
    } catch (const std::exception& e) {
        // A failed lookup arrives as an exception and leaves as null, so callers have one test for
        // "no such stage".
        engine::log::Error("stage {} has no scene data: {}", id, e.what());
        return nullptr;
    }
}

std::string StagePanel::SceneName(const MySceneData& row) {
    // A row whose Scene is 3 gives "场景3"; the number comes from the row, not from the stage id.
    return "场景" + std::to_string(row.Scene);
}

int StagePanel::StagesToNextScene(int highestStarred) {
    // The result runs from 1 to kStagesPerScene and is not 0 for an exact multiple. If a scene
    // held 10 stages, 7 would give 3 and 10 would give 10.
    return kStagesPerScene - (highestStarred % kStagesPerScene);
}

float StagePanel::FadeFor(float distance) {
    // Falls in a straight line from 1 at the snap centre, the same on both sides, and stops at
    // kMinFade. At a quarter of kFadeDistance the value is 0.75, unless kMinFade is higher.
    return std::clamp(1.0f - std::fabs(distance) / kFadeDistance, kMinFade, 1.0f);
}

// A live game manager has the say; the carried level answers while there is none, as before the
// first stage scene is in. SetLevel writes both, so the two sources agree.
int StagePanel::NowLevel() {
    engine::World* world = engine::World::Current();
    if (GameManager* gm = world != nullptr ? world->FindObjectOfType<GameManager>() : nullptr) {
        return gm->NowLevel();
    }
    return GameManager::CarriedLevel();
}

GameState StagePanel::CurrentGameState() {
    engine::World* world = engine::World::Current();
    if (GameManager* gm = world != nullptr ? world->FindObjectOfType<GameManager>() : nullptr) {
        return gm->gameState;
    }
    return GameState::Menu;
}

void StagePanel::SetLevel(int level) {
    // The stage scene's game manager is replaced by every load: the carried
    // value is what the next one starts with.
    GameManager::SetCarriedLevel(level);
    if (GameManager* gm = world().FindObjectOfType<GameManager>()) {
        // Without this NowLevel would go on giving the old level until the next scene load.
        gm->SetNowLevel(level);
    }
}

// --- life cycle ---

void StagePanel::Awake() {
    // The menu has no game manager of its own to load the tables first.
    if (!MyData::IsLoaded()) {
        DataLoadResult result = MyData::InitMyData();
        if (!result.ok()) {
            engine::log::Error("StagePanel: the game tables did not load: {}", result.message());
        }
    }
    // The static pointer and the port both lead to this object; OnDestroy takes both back.
    Instance = this;
    InstallPort<IStagePanel>(world(), this);
    // The menu lives on over the stage scenes loaded behind it.
    world().DontDestroyOnLoad(gameObject());
    AudioManager::Instance()->ChangeBgm(AudioType::鱼缸BGM);
    if (UIController* menu = world().FindObjectOfType<UIController>(true)) {
        menu->StagePanel = this;
    }

    list_WeaponModel.clear();
    if (engine::Transform* models = modelContent.get()) {
        for (int i = 0; i < models->childCount(); ++i) {
            // The order of the models does not matter: ShowWeaponModelByIndex picks them by object
            // name.
            list_WeaponModel.emplace_back(models->GetChild(i)->gameObject());
        }
    }
    // The listeners hold a Ref and test it, because a button or the list may call them after the
    // panel has been destroyed.
    engine::Ref<StagePanel> self(this);
    if (engine::Button* left = btn_Left.get()) {
        left->onClick.AddListener([self] {
            if (self.alive()) {
                self->btn_LeftClick();
            }
        });
    }
    if (engine::Button* right = btn_Right.get()) {
        right->onClick.AddListener([self] {
            if (self.alive()) {
                self->btn_RightClick();
            }
        });
    }
    if (engine::ListView* list = listView2.get()) {
        // Entries are made on demand, and the index passed in is used as the stage id, which makes
        // index 0 an entry without a stage.
        list->InitListView(kEntryCount, [self](engine::ListView& l, int64_t index) -> engine::ListViewItem* {
            return self.alive() ? self->OnGetItemByIndex(l, index) : nullptr;
        });
    } else {
        engine::log::Error("StagePanel: no stage list listView2");
    }

    // At the end of this frame: the menu scene is still being built now.
    ShowStageBehind(SaveData::Instance().CompleteLevel + 1);
    UIBase::Awake();
}

// The level is set before the row is looked up. For a number without a row no scene is loaded and
// scendDataHid keeps its value.
void StagePanel::ShowStageBehind(int level) {
    SetLevel(level);
    if (const MySceneData* row = StageRow(level)) {
        scendDataHid = *row;
        world().scenes().LoadScene(SceneName(*row));
    }
}

// Static, so it reaches the panel through Instance. The menu and the panel are handled apart: if
// one is missing, the other still makes way.
void StagePanel::MakeWayForBattle(engine::World& world) {
    if (UIController* menu = world.FindObjectOfType<UIController>()) {
        menu->HideDownPanel(0.5f);
    }
    if (StagePanel* stages = Instance.get()) {
        if (engine::Transform* home = stages->background()) {
            home->gameObject()->SetActive(false);
        }
    }
}

void StagePanel::SnapListTo(int level) {
    if (engine::ListView* list = listView2.get()) {
        // The move is followed by ending the snap at once, so the list stands at the level instead
        // of gliding there.
        list->MovePanelToItemIndex(level, kSnapOffset);
        list->FinishSnapImmediately();
    }
}

void StagePanel::Start() {
    ShowWeaponModelByIndex(SaveData::Instance().nowSelectWeapon);
    LanguageManager::Instance().addtex(engine::Ref<ILocalisedLabel>(this), "");
}

// The text passed in is ignored; the call only signals that the chapter, sea and progress texts
// and the weapon names have to be written again.
void StagePanel::SetLocalisedText(const std::string& /*text*/) {
    onloadend();
    ShowWeaponModelByIndex(SaveData::Instance().nowSelectWeapon);
}

void StagePanel::OnEnable() {
    // Everything below adds listeners, so it must run once: a second pass on a later enable would
    // make one click on Play count twice.
    if (!firstEnable_) {
        return;
    }
    firstEnable_ = false;
    renewIllustrated();
    if (engine::Button* play = btn_Play.get()) {
        engine::Ref<StagePanel> self(this);
        play->onClick.AddListener([self] {
            if (self.alive()) {
                self->btn_PlayClick();
            }
        });
    }
    // Placed before the snap listener is added. Even a late notice of this snap would carry the
    // current level, for which OnSnapFinished starts no switch.
    SnapListTo(NowLevel());
    if (engine::ListView* list = listView2.get()) {
        engine::Ref<StagePanel> self(this);
        // isMoving stays set from the start of a drag until OnSnapFinished; meanwhile
        // btn_PlayClick does nothing, since the level is not settled yet.
        list->onBeginDrag.AddListener([self] {
            if (self.alive()) {
                self->isMoving = true;
            }
        });
        list->onSnapItemFinished.AddListener([self](int64_t index) {
            if (self.alive()) {
                self->OnSnapFinished(index);
            }
        });
    }
    // OnDestroy removes these three by building equal handlers, so object and method have to match
    // in both places.
    SaveData::Instance().List_WeaponGot.OnInsert += PList<int>::Handler(this, &StagePanel::AddWeapon);
    SaveData2::Instance().IllustratedChanged += CallBack<>(this, &StagePanel::renewIllustrated);
    SaveData2::Instance().BulletNumChanged += CallBack<>(this, &StagePanel::renewbulletnum);
    listening_ = true;
    ShowWeaponModelByIndex(SaveData::Instance().nowSelectWeapon);
    onloadend();
}

void StagePanel::OnDestroy() {
    // A panel that was never enabled has subscribed to nothing and skips the removal.
    if (listening_) {
        listening_ = false;
        // Loaded can give null; then there is no weapon list to detach from.
        if (SaveData* save = SaveData::Loaded()) {
            save->List_WeaponGot.OnInsert -= PList<int>::Handler(this, &StagePanel::AddWeapon);
        }
        SaveData2::Instance().IllustratedChanged -= CallBack<>(this, &StagePanel::renewIllustrated);
        SaveData2::Instance().BulletNumChanged -= CallBack<>(this, &StagePanel::renewbulletnum);
    }
    UninstallPort<IStagePanel>(world(), this);
    // Another panel may have put itself into Instance since; its entry must survive the end of
    // this one.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void StagePanel::OnResume() {
    // The star counts may have changed while another panel was on top, and the progress text
    // depends on them.
    onloadend();
    UIBase::OnResume();
}

void StagePanel::Update() {
    engine::ListView* list = listView2.get();
    if (!unLockLevel && list != nullptr) {
        const int next = SaveData::Instance().CompleteLevel + 1;
        // With CompleteLevel at 4 the next stage is 5: a list resting nearest to 7 is sent back to
        // 5. Setting unLockLevel lifts the limit.
        if (list->CurSnapNearestItemIndex() > next) {
            list->SetSnapTargetItemIndex(next);
        }
    }
    // While AudioText is on, the music volume follows AudioValue frame by frame, so changing the
    // field is heard at once.
    if (AudioText) {
        AudioManager::Instance()->ChangeBgmVolume(AudioValue);
    }
}

void StagePanel::LateUpdate() {
    engine::ListView* list = listView2.get();
    if (list == nullptr) {
        return;
    }
    // Past the next stage the list snaps back: those entries say so with a lock.
    const int open = SaveData::Instance().CompleteLevel + 1;
    for (engine::ListViewItem* item : list->ShownItems()) {
        if (auto* entry = item->gameObject()->GetComponent<LevelItem>()) {
            entry->SetFade(FadeFor(item->distanceWithViewPortSnapCenter()));
            // The same limit as in Update: with CompleteLevel at 4, entry 5 is open and 6 is the
            // first one locked.
            entry->SetLocked(!unLockLevel && item->itemIndex() > open);
        }
    }
    // Only the entry nearest the snap centre turns; the others keep the angle they had when they
    // lost that place.
    if (engine::ListViewItem* nearest = list->GetShownItemByItemIndex(list->CurSnapNearestItemIndex())) {
        auto* entry = nearest->gameObject()->GetComponent<LevelItem>();
        if (entry != nullptr && entry->bg.alive()) {
            engine::Transform* bg = entry->bg.get();
            glm::vec3 euler = bg->localEulerAngles();
            // Scaled by the frame time, so the speed does not depend on the frame rate: 18 degrees
            // a second, one full turn in 20 seconds.
            euler.z -= kSpinDegreesPerSecond * static_cast<float>(world().time().deltaTime);
            bg->SetLocalEulerAngles(euler);
        }
    }
}

// --- the list ---

engine::ListViewItem* StagePanel::OnGetItemByIndex(engine::ListView& list, int64_t index) {
    if (index < 0) {
        return nullptr;
    }
    // A null row does not end the call: the entry is still made and SetItemData gets the null, so
    // numbers without a stage keep their place in the list.
    const MySceneData* row = StageRow(index);
    engine::ListViewItem* item = list.NewListViewItem(kEntryTemplate);
    if (item == nullptr) {
        return nullptr;
    }
    auto* entry = item->gameObject()->GetComponent<LevelItem>();
    if (entry == nullptr) {
        engine::log::Error("StagePanel: list template \"{}\" has no LevelItem", kEntryTemplate);
        return item;
    }
    // The flag sits on the item, so an item the list hands out again for another index is not
    // initialised twice.
    if (!item->isInitHandlerCalled) {
        item->isInitHandlerCalled = true;
        entry->Init();
    }
    // A stage without a saved star record shows 0 stars.
    int stars = 0;
    if (row != nullptr) {
        const auto& saved = SaveData2::Instance().List_LevelStarCount();
        if (auto it = saved.find(row->id); it != saved.end()) {
            stars = it->second;
        }
    }
    entry->SetItemData(row, stars);
    return item;
}

void StagePanel::RefreshLevelList(int levelid) {
    engine::ListView* list = listView2.get();
    engine::ListViewItem* item = list != nullptr ? list->GetShownItemByItemIndex(levelid) : nullptr;
    // An entry that is not on show needs no update: OnGetItemByIndex reads the saved stars when
    // the list asks for it.
    if (item == nullptr) {
        return;
    }
    if (auto* entry = item->gameObject()->GetComponent<LevelItem>()) {
        const auto& saved = SaveData2::Instance().List_LevelStarCount();
        auto it = saved.find(levelid);
        entry->SetStarCount(it != saved.end() ? it->second : 0);
    }
}

void StagePanel::OnSnapFinished(int64_t index) {
    isMoving = false;
    // Letting go on the same entry must not load its scene again.
    if (index != NowLevel()) {
        // An entry with no stage (0) keeps the current stage and its scene.
        if (StageRow(index) != nullptr) {
            const int level = static_cast<int>(index);
            SetLevel(level);
            // SetLevel has already run, so both routines and the texts work with the new level.
            // The fade belongs to the menu; in any other state the scene is swapped without it.
            if (CurrentGameState() == GameState::Menu) {
                StartCoroutine(FadeSwitch(level, {}, {}));
            } else {
                StartCoroutine(PlainSwitch(level));
            }
        }
    }
    onloadend();
}

// --- scene switches ---

void StagePanel::FadeOverlay(float alpha, float seconds) {
    UIController* menu = world().FindObjectOfType<UIController>();
    engine::Image* black = menu != nullptr ? menu->blackBg.get() : nullptr;
    // The black image belongs to the menu. Without it there is no fade, yet the routines wait out
    // the same seconds.
    if (black == nullptr) {
        return;
    }
    // Opaque or fading: it swallows touches, so nothing starts under the fade.
    black->raycastTarget = alpha > 0.0f;
    auto& tweens = world().Service<engine::Tweens>();
    // A fade still running would pull the alpha the other way. The new one starts from the present
    // alpha, so a fade cut short at 0.4 goes on from 0.4.
    tweens.Kill(black);
    engine::Ref<engine::Image> target(black);
    tweens.To<float>([target] { return target.alive() ? target->alpha() : 0.0f; },
                     [target](const float& a) {
                         if (target.alive()) {
                             target->SetAlpha(a);
                         }
                     },
                     alpha, seconds, black);
}

// onHasFadeIn runs once the fade-in time is over and before the load starts, onStartFadeOut after
// the load and before the fade is lifted. Both run even if the stage has no row or its scene fails
// to load; either may be empty.
void StagePanel::MyLoadScene(int LevelIndex, std::function<void()> onHasFadeIn,
                             std::function<void()> onStartFadeOut) {
    StartCoroutine(FadeSwitch(LevelIndex, std::move(onHasFadeIn), std::move(onStartFadeOut)));
}

void StagePanel::ReloadStageScene(std::function<void()> covered, std::function<void()> uncovering) {
    // The level is read at the call, so a later change does not alter which stage this reload
    // brings.
    MyLoadScene(NowLevel(), std::move(covered), std::move(uncovering));
}

engine::Routine StagePanel::FadeSwitch(int level, std::function<void()> onHasFadeIn,
                                       std::function<void()> onStartFadeOut) {
    // A count rather than a flag: if two switches overlap, the first to finish must not report
    // that all is done.
    ++switching_;
    onloadend();
    // Pooled bullets are put away before the scene they were fired in is replaced.
    GameObjectPool::Instance()->CloseGameObjectWithKey(kBulletPoolKey);
    FadeOverlay(1.0f, kFadeSeconds);
    co_await engine::WaitForSeconds(kFadeSeconds);
    if (onHasFadeIn) {
        onHasFadeIn();
    }
    JuHuaPanel::Show(world());
    const MySceneData* row = StageRow(level);
    std::shared_ptr<engine::AsyncOperation> load;
    if (row != nullptr) {
        load = world().scenes().LoadSceneAsync(SceneName(*row));
        // Holds the loaded scene back, so it cannot take over before the waits below are through.
        load->allowSceneActivation = false;
    } else {
        // No stage to load: lift the fade over the scene that is there rather than stay black.
        engine::log::Error("StagePanel.MyLoadScene: stage {} has no scene data; keeping the current scene",
                           level);
    }
    // The two waits give the JuHuaPanel at least 0.3 seconds on screen, however fast the load is.
    co_await engine::WaitForSeconds(0.2);
    co_await engine::WaitForSeconds(0.1);
    if (load) {
        // The predicates hold a plain pointer: g++ 12 destroys the temporaries of a co_await
        // expression twice, so a captured shared_ptr would drop a reference it never took.
        co_await engine::WaitUntil([op = load.get()] { return op->progress >= 0.9f; });
        // The order matters: first the load up to 0.9 with activation held back, then the
        // permission, and only then the wait for isDone, which includes the activation.
        load->allowSceneActivation = true;
        co_await engine::WaitUntil([op = load.get()] { return op->isDone; });
        co_await engine::WaitForEndOfFrame();
        if (!load->succeeded) {
            engine::log::Error("StagePanel.MyLoadScene: scene {} did not load", SceneName(*row));
        }
    }
    // Reached with or without a load, so the panel shown above is closed on each path through the
    // routine.
    JuHuaPanel::Close(world());
    if (onStartFadeOut) {
        onStartFadeOut();
    }
    FadeOverlay(0.0f, kFadeSeconds);
    co_await engine::WaitForSeconds(kFadeSeconds);
    // Changed only for a scene that did load; after a failure it still describes the one before.
    if (row != nullptr && load && load->succeeded) {
        scendDataHid = *row;
    }
    // Lowered after the fade-out, so Play is refused until the screen is clear again. An early
    // exit added above would have to lower it too.
    --switching_;
}

engine::Routine StagePanel::PlainSwitch(int level) {
    const MySceneData* row = StageRow(level);
    // Leaves before the count is raised, so the count stays balanced.
    if (row == nullptr) {
        co_return;
    }
    ++switching_;
    // The same two-step load as in FadeSwitch, without overlay, loading panel or minimum time.
    auto load = world().scenes().LoadSceneAsync(SceneName(*row));
    load->allowSceneActivation = false;
    co_await engine::WaitUntil([op = load.get()] { return op->progress >= 0.9f; });
    load->allowSceneActivation = true;
    co_await engine::WaitUntil([op = load.get()] { return op->isDone; });
    if (load->succeeded) {
        scendDataHid = *row;
    }
    onloadend();
    --switching_;
}

// --- texts ---

void StagePanel::onloadend() {
    // Without a row the chapter text is cleared and the sea falls back to "未知海域"; an empty Sea in
    // a row does the same.
    const MySceneData* row = StageRow(NowLevel());
    if (engine::Text* chapter = sea1.get()) {
        chapter->SetText(row != nullptr ? DataManager::Instance()->GetLocalName("第{}章", row->Chapter)
                                        : std::string());
    }
    if (engine::Text* sea = sea2.get()) {
        sea->SetText(DataManager::Instance()->GetLocalName(row != nullptr && !row->Sea.empty() ? row->Sea
                                                                                               : "未知海域"));
    }
    if (engine::Text* progress = zhangjie.get()) {
        // The highest id with a star record counts, whatever its number of stars. With no record
        // it stays 0, and StagesToNextScene gives a whole scene's worth.
        int highest = 0;
        for (const auto& [id, stars] : SaveData2::Instance().List_LevelStarCount()) {
            highest = std::max(highest, id);
        }
        progress->SetText(
            DataManager::Instance()->GetLocalName("还有{}关解锁新场景 >>", StagesToNextScene(highest)));
    }
}

void StagePanel::renewIllustrated() {
    if (engine::Text* text = illtext.get()) {
        // Species recorded over species in the table, such as "12/40".
        text->SetText(std::to_string(SaveData::Instance().Illustrated.size()) + "/" +
                      std::to_string(MyData::EnemyMaxCount()));
    }
}

void StagePanel::renewbulletnum() {
    for (StartBullet* counter : {startbullet1.get(), startbullet2.get(), startbullet3.get()}) {
        if (counter != nullptr) {
            counter->renew();
        }
    }
}

// --- weapons ---

void StagePanel::ShowWeaponModelByIndex(int index) {
    const SaveData& save = SaveData::Instance();
    if (engine::Text* caption = text_WeaponCount.get()) {
        // The caption goes by the saved selection, not by the index argument, so callers that
        // change the weapon must store it first. The second of five owned weapons reads "2/5"; one
        // that is not owned has position -1 and reads "0/5".
        caption->SetText("My Gun " + std::to_string(save.List_WeaponGot.IndexOf(save.nowSelectWeapon) + 1) +
                         "/" + std::to_string(save.List_WeaponGot.Count()));
    }
    const MyWeaponData* row = MyData::GetMyWeaponDataByID(index);
    // A new save selects 0, so a missing row for 0 is expected and gives no warning.
    if (row == nullptr && index != 0) {
        engine::log::Warning("StagePanel: the weapon table has no weapon with id {}; no model is shown",
                             index);
    }
    for (const auto& model : list_WeaponModel) {
        if (engine::GameObject* go = model.get()) {
            // Every model is visited, so the one shown before is switched off in the same pass;
            // with no row all of them go off.
            go->SetActive(row != nullptr && go->name() == row->prefab_name);
            ShowModelName(*go);
        }
    }
}

void StagePanel::ShowModelName(engine::GameObject& model) {
    engine::Transform* child = model.transform()->Find("name");
    engine::Text* label = child != nullptr ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (label == nullptr) {
        return;
    }
    // A model knows only its object name, so its weapon is found by prefab_name. If none matches,
    // the label keeps its text.
    for (const MyWeaponData& weapon : MyData::myweapondatas()) {
        if (weapon.prefab_name == model.name()) {
            label->SetText(DataManager::Instance()->GetLocalName(weapon.name));
            return;
        }
    }
}

void StagePanel::SelectWeapon(int index) {
    SaveData& save = SaveData::Instance();
    // Stored before the models are refreshed, because the caption reads nowSelectWeapon.
    save.nowSelectWeapon = index;
    save.MarkChanged();
    ShowWeaponModelByIndex(index);
}

void StagePanel::AddWeapon(PList<int>& /*list*/, const PListEventArgs<int>& /*args*/) {
    // A new weapon does not become the selected one. The call is for the caption, where "2/5"
    // becomes "2/6".
    ShowWeaponModelByIndex(SaveData::Instance().nowSelectWeapon);
}

void StagePanel::FlashCaption(float holdSeconds) {
    engine::Text* caption = text_WeaponCount.get();
    if (caption == nullptr) {
        return;
    }
    auto& tweens = world().Service<engine::Tweens>();
    // Both tweens below are tied to the caption, so this also stops a fade-out still waiting for
    // its delay. Quick clicks start again from the present alpha instead of stacking up.
    tweens.Kill(caption);
    engine::Ref<engine::Text> target(caption);
    auto getter = [target] { return target.alive() ? target->alpha() : 0.0f; };
    auto setter = [target](const float& a) {
        if (target.alive()) {
            target->SetAlpha(a);
        }
    };
    // Fades in for 0.2 seconds, holds, then fades out for 0.2: with a hold of 0.1 the caption is
    // gone after about half a second.
    tweens.To<float>(getter, setter, 1.0f, static_cast<float>(kCaptionFadeSeconds), caption)
        .OnComplete([this, target, getter, setter, holdSeconds] {
            if (target.alive()) {
                world()
                    .Service<engine::Tweens>()
                    .To<float>(getter, setter, 0.0f, static_cast<float>(kCaptionFadeSeconds), target.get())
                    .SetDelay(holdSeconds);
            }
        });
}

void StagePanel::btn_LeftClick() {
    // Flashed before the checks, so the player sees the position even at the end of the list,
    // where the weapon does not change.
    FlashCaption(0.1f);
    SaveData& save = SaveData::Instance();
    const int at = save.List_WeaponGot.IndexOf(save.nowSelectWeapon);
    // Not owned (a new save selects 0 with nothing owned): nothing to step from.
    if (at <= 0) {
        return;
    }
    const int weapon = save.List_WeaponGot[at - 1];
    // Tested before anything is stored: an unknown id leaves the selection and the shown model as
    // they were.
    if (MyData::GetMyWeaponDataByID(weapon) == nullptr) {
        engine::log::Error("StagePanel: owned weapon {} is not in the weapon table; skipped", weapon);
        return;
    }
    save.nowSelectWeapon = weapon;
    save.MarkChanged();
    ShowWeaponModelByIndex(weapon);
    AudioManager::Instance()->PlaySound(AudioType::切换);
}

void StagePanel::btn_RightClick() {
    FlashCaption(0.2f);
    SaveData& save = SaveData::Instance();
    const int at = save.List_WeaponGot.IndexOf(save.nowSelectWeapon);
    // Covers a selection that is not owned (-1) and the last weapon: with five owned, position 4
    // has nothing after it. The list does not wrap round.
    if (at < 0 || at + 1 >= save.List_WeaponGot.Count()) {
        return;
    }
    const int weapon = save.List_WeaponGot[at + 1];
    if (MyData::GetMyWeaponDataByID(weapon) == nullptr) {
        engine::log::Error("StagePanel: owned weapon {} is not in the weapon table; skipped", weapon);
        return;
    }
    save.nowSelectWeapon = weapon;
    save.MarkChanged();
    ShowWeaponModelByIndex(weapon);
    AudioManager::Instance()->PlaySound(AudioType::切换);
}

// --- play ---

void StagePanel::btn_PlayClick() {
    if (isMoving) {
        return;
    }
    engine::ListView* list = listView2.get();
    // The nearest entry may have no stage although NowLevel is valid, because a snap onto such an
    // entry keeps the former level.
    if (list != nullptr && StageRow(list->CurSnapNearestItemIndex()) == nullptr) {
        engine::log::Warning("StagePanel: the selected entry {} has no stage; not starting",
                             list->CurSnapNearestItemIndex());
        return;
    }
    if (switching()) {
        // The stage scene behind the menu is being replaced: its game manager is about to go.
        return;
    }
    // Asked after the other checks, so a press refused for one of those reasons does not reach the
    // strength.
    if (!SaveData2::Instance().UseStrength(1)) {
        UIManager::Instance()->PushPanel(UIPanelType::GetStrengthPanel);
        return;
    }
    PlayStageFresh(NowLevel());
}

bool StagePanel::PlayStageFresh(int level) {
    const MySceneData* row = StageRow(level);
    // Tested again here because this can be called without btn_PlayClick. True means the routine
    // has started, not that the battle is already running.
    if (row == nullptr || switching()) {
        engine::log::Error("StagePanel: stage {} cannot start now ({})", level,
                           row == nullptr ? "it has no stage row" : "a scene switch is running");
        return false;
    }
    StartCoroutine(FreshBattle(level, row));
    return true;
}

engine::Routine StagePanel::FreshBattle(int level, const MySceneData* row) {
    // Every battle starts from a scene loaded for it with a seed it keeps, so its replay starts
    // from the same place: the creatures behind the menu have swum for as long as it was open.
    ++switching_;
    // Hidden at the start, while the overlay is still closing.
    MakeWayForBattle(world());
    FadeOverlay(1.0f, kFadeSeconds);
    co_await engine::WaitForSeconds(kFadeSeconds);
    // At the end of the frame: nothing else draws from the random source before the load.
    co_await engine::WaitForEndOfFrame();
    ReplayRecorder& recorder = ReplayRecorder::Of(world());
    // The one seed goes both to the random source and to the recorder, which ties the record to
    // the scene built from it.
    const uint32_t seed = recorder.NextSeed();
    GameObjectPool::Instance()->CloseGameObjectWithKey(kBulletPoolKey);
    // Set right before the load, so the scene is built from the first numbers of this seed. Any
    // random draw added between here and the load would shift them.
    world().random().InitState(seed);
    GameManager::SetCarriedLevel(level);
    world().scenes().LoadScene(SceneName(*row));
    // The load takes effect at the end of the frame, so the new scene's game manager can only be
    // found in the next one.
    co_await engine::NextFrame();
    scendDataHid = *row;
    // The new scene is in place, so the switch counts as done before the battle begins, while the
    // overlay is still black.
    --switching_;
    BeginBattle(level);
    recorder.Begin(level, seed, ReplayStart::Menu);
    FadeOverlay(0.0f, kFadeSeconds);
}

void StagePanel::BeginBattle(int level) {
    // Looked up anew, because the load has replaced the manager that was there when Play was
    // pressed.
    GameManager* gm = world().FindObjectOfType<GameManager>(true);
    if (gm == nullptr) {
        engine::log::Error("StagePanel: stage {}'s scene has no GameManager; no battle", level);
        return;
    }
    gm->SetNowLevel(level);
    // The player is set up with the saved weapon before the battle panel opens and the state
    // changes.
    gm->InitPlayerController(SaveData::Instance().nowSelectWeapon);
    UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
    // From here CurrentGameState answers Battle, which makes a finished snap use PlainSwitch, and
    // SideButtons hides its row.
    gm->gameState = GameState::Battle;
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogStartBattle();
    }
    tamiroLogManager::Send(tamiro_game_battlemap(level, 0, "休闲模式"));
}

void StagePanel::Getfreeweapon() {
    // -1 stands for nothing to offer. It is put back once the panel has been pushed, so one offer
    // opens the panel one time.
    if (getfreeweapon == -1) {
        return;
    }
    UIManager::Instance()->PushPanel(UIPanelType::GetFreeWeapon);
    getfreeweapon = -1;
}

}  // namespace reef
