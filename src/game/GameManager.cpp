/*
 * Coordinates a stage: the weapon, the bullet and score values, creature messages, rewarded ads
 * and the online revenue. InitPlayerController replaces the weapon, then timed coroutines publish
 * its bullet count and reveal it; a weapon that cannot be built leads to FailBackToMain.
 * SendMyMessage turns creature messages into the attacker count behind the danger warning and into
 * the attack that ends the stage. The weapon coroutines and the exit and tween callbacks hold Refs
 * and test them, because the weapon or this manager may be gone when they run.
 */
#include "src/game/GameManager.h"

#include <cmath>
#include <exception>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/tween/Tweens.h"
#include "src/core/AudioManager.h"
#include "src/core/DevKeys.h"
#include "src/creatures/IShowBloodUI.h"
#include "src/data/MyData.h"
#include "src/fishing/BowlRules.h"
#include "src/game/IStandPoint.h"
#include "src/game/Spawning.h"
#include "src/game/WaveManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/services/WeaponAdUnlock.h"
#include "src/services/tamiroADManager.h"

namespace reef {

namespace {

constexpr const char* kWeaponFolder = "Prefabs/Weapons/";
constexpr const char* kBulletPoolName = "BulletPool";
constexpr const char* kKeyPause = "keypad +";
constexpr const char* kKeyResume = "keypad -";
// Seconds after the stage start at which the bullets are handed out and the weapon shown.
constexpr double kBulletsDelay = 0.1;
// Longer than kBulletsDelay, so the bullet count is published before the weapon appears.
constexpr double kRevealDelay = 1.0;
constexpr float kGunCameraSlide = 0.3f;

void Play(AudioType sound) {
    AudioManager::Instance()->PlaySound(sound);
}

}  // namespace

// --- properties ---

void GameManager::SetNowLevel(int level) {
    nowLevel = level;
    // The second copy is what the next scene's manager reads in Awake; nowLevel alone would be
    // lost with this object.
    carriedLevel_ = level;
}

// Setting the same value again raises nothing. The field is written before the event, so a
// listener that reads it back gets the new number. SetNowScore follows the same rule.
void GameManager::SetBulletNumber(int value) {
    if (value == bulletNumber) {
        return;
    }
    bulletNumber = value;
    RaisePropertyChanged("BulletNumber");
}

void GameManager::SetNowScore(int value) {
    if (value == nowScore) {
        return;
    }
    nowScore = value;
    RaisePropertyChanged("NowScore");
}

void GameManager::RaisePropertyChanged(const std::string& name) {
    PropertyChanged(this, name);
}

engine::GameObject* GameManager::BulletPool() const {
    return bulletPool_.get();
}

// Returned by reference so other code can assign the hook. It has to be assigned before a
// manager's first OnEnable, which calls it once and skips it when empty.
std::function<void(engine::GameObject&)>& GameManager::CombatTextSetup() {
    static std::function<void(engine::GameObject&)> setup;
    return setup;
}

// --- life cycle ---

void GameManager::Awake() {
    // The renderer has no global shader keywords (no instancing switch to turn
    // off) and the engine log is always on: only the tables are left to load.
    if (!MyData::IsLoaded()) {
        // A failed load is logged and Awake carries on, so the port and the bullet pool still get
        // set up.
        DataLoadResult result = MyData::InitMyData();
        if (!result.ok()) {
            engine::log::Error("GameManager: the game tables did not load: {}", result.message());
        }
    }
    // The stage chosen in the scene before this one: the stand of this scene
    // is placed while it loads and reads it from here.
    nowLevel = carriedLevel_;
    // The test switch is a setting (off in the shipped settings); a scene's own value stands without one.
    if (const auto* env = world().FindService<engine::Environment>();
        env != nullptr && env->settings.Has("isceshi")) {
        isceshi_ = env->settings.GetBool("isceshi", isceshi_);
    }
    // A pool already placed under this object is reused; otherwise an empty one is created as a
    // child.
    if (engine::Transform* existing = transform()->Find(kBulletPoolName)) {
        bulletPool_ = existing->gameObject();
    } else {
        bulletPool_ = world().CreateGameObject(kBulletPoolName, transform());
    }
    InstallPort<IGameManagerLink>(world(), this);
}

void GameManager::OnEnable() {
    InstallPort<IGameManagerLink>(world(), this);
    if (!firstEnable_) {
        return;
    }
    // Everything below runs on the first enable alone; the port above is installed on each one.
    firstEnable_ = false;
    if (auto& setup = CombatTextSetup()) {
        setup(*gameObject());
    }
    world().time().targetFrameRate = 50;
    // The carry hands revenue and its timer from one manager to the next. The first manager finds
    // it not started and begins at the starting amount; a later one continues from the stored
    // values.
    auto& carry = world().Service<OnlineRevenueCarry>();
    if (carry.started) {
        OnlineRevenue = carry.revenue;
        time = carry.time;
    } else {
        carry.started = true;
        OnlineRevenue = kStartOnlineRevenue;
    }
}

void GameManager::Update() {
    time += static_cast<float>(world().time().deltaTime);
    // At most one step is added per frame, and the timer restarts from 0.
    if (time > kOnlineRevenueSeconds) {
        time = 0;
        OnlineRevenue += kOnlineRevenueStep;
    }
    auto& carry = world().Service<OnlineRevenueCarry>();
    // Stored every frame, so the next manager can pick up the values without any handover when the
    // scene is left.
    carry.revenue = OnlineRevenue;
    carry.time = time;
    if (!DevKeysEnabled(world())) {
        return;
    }
    const engine::Input& input = world().input();
    if (input.GetKeyDown(kKeyPause)) {
        world().time().timeScale = 0;
    }
    if (input.GetKeyDown(kKeyResume)) {
        world().time().timeScale = 1;
    }
}

void GameManager::OnDestroy() {
    UninstallPort<IGameManagerLink>(world(), this);
    MonoSingleton<GameManager>::OnDestroy();
}

// --- the weapon ---

bool GameManager::CreateWeapon(int weaponId, const char* caller) {
    // The weapon members are assigned after the last check that can fail, so a false return leaves
    // them as they were. Both callers run DestroyWeapon first, which means they are empty in that
    // case.
    const MyWeaponData* row = MyData::GetMyWeaponDataByID(weaponId);
    if (row == nullptr) {
        engine::log::Error("{}: the weapon table has no weapon with id {}", caller, weaponId);
        return false;
    }
    engine::Camera* camera = sceneCamera.get();
    if (camera == nullptr) {
        engine::log::Error("{}: the scene has no sceneCamera; weapon {} has nowhere to go", caller, weaponId);
        return false;
    }
    const std::string path = kWeaponFolder + row->prefab_name;
    engine::GameObject* prefab =
        world().resources() != nullptr ? world().resources()->LoadPrefab(path) : nullptr;
    if (prefab == nullptr) {
        engine::log::Error("{}: weapon {} has no template {}", caller, weaponId, path);
        return false;
    }
    // Created inactive under the scene camera, so the gun stays hidden while it is set up;
    // RevealWeapon activates it.
    engine::GameObject* gun = InstantiateInactive(world(), prefab, camera->transform());
    IPlayerWeapon* weapon = gun->GetComponentInChildren<IPlayerWeapon>(true);
    if (weapon == nullptr) {
        engine::log::Error("{}: weapon template {} has no weapon component", caller, path);
        // No member refers to this gun yet, so it has to be destroyed here or it would stay under
        // the camera.
        world().Destroy(gun);
        return false;
    }
    gunObj = gun;
    gunClone = gun;
    weapon->SetWeapon(row->id, *row);
    nowWeapon = weapon;
    // The aim camera is looked up on the root object alone. Lacking one is a warning and not a
    // failure, so users of cameraControl have to test it first.
    cameraControl = gun->GetComponent<IAimCamera>();
    if (!cameraControl) {
        engine::log::Warning("{}: the root of weapon template {} has no aim camera component", caller, path);
    }
    return true;
}

void GameManager::DestroyWeapon() {
    if (engine::GameObject* gun = gunObj.get()) {
        world().Destroy(gun);
    }
    // The handles are cleared at once, which lets a pending RevealAfter see that its gun is no
    // longer the current one.
    gunObj.reset();
    gunClone.reset();
    nowWeapon.reset();
    cameraControl.reset();
}

void GameManager::RevealWeapon() {
    engine::GameObject* gun = gunObj.get();
    if (gun == nullptr) {
        return;
    }
    if (IAimCamera* aim = cameraControl.get()) {
        aim->SetAimEnabled(true);
    }
    if (IPlayerWeapon* weapon = nowWeapon.get()) {
        if (engine::Transform* gunCamera = weapon->GunCamera()) {
            // Just z is animated: a gun camera at (0.1, 0, -2) slides to (0.1, 0, 0) in 0.3
            // seconds.
            glm::vec3 end = gunCamera->localPosition();
            end.z = 0;
            world().Service<engine::Tweens>().LocalMove(gunCamera, end, kGunCameraSlide);
        }
    }
    gun->SetActive(true);
}

// The Ref is taken by value, so the coroutine keeps its own copy through the wait. It names the
// weapon it was started for, not whichever one is current later.
engine::Routine GameManager::SetBulletsAfter(double seconds, engine::Ref<IPlayerWeapon> weapon) {
    co_await engine::WaitForSeconds(seconds);
    // Leaving the stage within the delay destroys the weapon.
    if (IPlayerWeapon* w = weapon.get()) {
        SetBulletNumber(w->BulletCount());
    }
}

engine::Routine GameManager::RevealAfter(double seconds, engine::Ref<engine::GameObject> weapon) {
    co_await engine::WaitForSeconds(seconds);
    // If ChangeWeapon swaps the gun during the delay, the old handle no longer equals gunObj and
    // this reveal stops, since the new gun has been revealed already.
    if (!weapon || weapon != gunObj) {
        co_return;
    }
    Play(AudioType::Go);
    if (engine::Camera* camera = sceneCamera.get()) {
        // The camera component is switched off, not its object: the gun is a child of that object
        // and needs it active.
        camera->SetEnabled(false);
    }
    RevealWeapon();
}

void GameManager::InitPlayerController(int weaponId) {
    Play(AudioType::Ready);
    // The old weapon goes first, because CreateWeapon overwrites the handles and the previous gun
    // could no longer be reached.
    DestroyWeapon();
    if (!CreateWeapon(weaponId, "InitPlayerController")) {
        // Nothing to play with: back to the menu rather than a stage without a gun.
        FailBackToMain();
        return;
    }
    // Both delays count from here: the bullet count follows after 0.1 seconds and the reveal after
    // 1. Each gets the handle of the weapon just created.
    StartCoroutine(SetBulletsAfter(kBulletsDelay, nowWeapon));
    if (IStandPoint* stand = world().FindObjectOfType<IStandPoint>()) {
        // Without a stand in the scene, point keeps its earlier value.
        point = stand->ExitPoint();
    }
    StartCoroutine(RevealAfter(kRevealDelay, gunObj));
    AudioManager::Instance()->PauseBGM();
    SetNowScore(0);
    freeRevivesUsed = 0;
}

void GameManager::ChangeWeapon(int weaponId) {
    // The id is checked before the old weapon is destroyed, so an unknown id costs nothing. A
    // missing template shows up after that, when no gun is left, hence the return to the menu.
    if (MyData::GetMyWeaponDataByID(weaponId) == nullptr) {
        engine::log::Error("ChangeWeapon: the weapon table has no weapon with id {}; keeping the current one",
                           weaponId);
        return;
    }
    DestroyWeapon();
    if (!CreateWeapon(weaponId, "ChangeWeapon")) {
        FailBackToMain();
        return;
    }
    StartCoroutine(SetBulletsAfter(kBulletsDelay, nowWeapon));
    // Revealed at once, without the start delay; score and used revives carry on, unlike in
    // InitPlayerController.
    RevealWeapon();
}

void GameManager::ResetPoint(const glm::vec3& position, std::function<void()> /*onComplete*/) {
    point = position;
    if (engine::Camera* camera = sceneCamera.get()) {
        camera->transform()->SetPosition(position);
    }
}

// --- leaving a stage ---

void GameManager::FailBackToMain() {
    if (WaveManager* waves = WaveManager::instance()) {
        waves->DisableAnimals();
    }
    // The reload can remove this manager before the callbacks run. The first callback then does
    // nothing, and the second turns to the current instance.
    engine::Ref<GameManager> self(this);
    Port<IStagePanel>(world()).ReloadStageScene(
        [self] {
            if (GameManager* gm = self.get()) {
                gm->DestroyWeapon();
            }
        },
        [self] {
            // After the reload this scene's game manager is a new one.
            GameManager* gm = self ? self.get() : GameManager::Instance();
            // RevealAfter turns this camera off when the weapon takes over the view, so the menu
            // needs it back on.
            if (engine::Camera* camera = gm->sceneCamera.get()) {
                camera->SetEnabled(true);
            }
            IMainMenu& menu = Port<IMainMenu>(gm->world());
            menu.ShowDownPanel(0);
            menu.ActivateHomePanel(1);
            gm->gameState = GameState::Menu;
        });
}

void GameManager::GameExit() {
    engine::Ref<GameManager> self(this);
    // One callback serves both ways out: the aim camera receives it, or it runs right here when
    // there is none.
    auto failure = [self] {
        if (GameManager* gm = self.get()) {
            gm->GameFailure();
        }
    };
    if (IAimCamera* aim = cameraControl.get()) {
        aim->GameExit(failure);
    } else {
        // No aim camera to tilt: end the stage at once instead of leaving it hanging.
        engine::log::Warning("GameExit: no aim camera; ending at once");
        failure();
    }
}

// --- creature messages ---

void GameManager::SendMyMessage(const std::string& message, engine::GameObject* sender,
                                const std::string& extra) {
    // An attack without a sender throws, and so does std::stof on text without a number or out of
    // range. Both end as a log line instead of reaching the creature that sent the message. A
    // message with an unknown name is ignored.
    try {
        if (message == "changestate") {
            if (sender == nullptr) {
                return;
            }
            IEnemyInfo* info = sender->GetComponent<IEnemyInfo>();
            // The creature currently targeted keeps its blood display; for another sender it is
            // closed.
            if (info != nullptr && info == targetEnemyInfo.get()) {
                return;
            }
            if (IShowBloodUI* blood = sender->GetComponent<IShowBloodUI>()) {
                blood->CloseUI();
            }
        } else if (message == "runtoattack") {
            // Counted before the check below, which looks for exactly one attacker.
            ++attackinganimal;
            // A creature dashing at the player is heard (and captioned) before the warning shows.
            Play(AudioType::鱼加速游动);
            CheckAttackingAnimalCount();
        } else if (message == "cancelruntoattack") {
            cancelruntoattack();
        } else if (message == "attack") {
            if (sender == nullptr) {
                throw std::invalid_argument("attack 消息没有发送者");
            }
            attack(sender->transform(), std::stof(extra));
        }
    } catch (const std::exception& e) {
        engine::log::Error("SendMyMessage {}: {}", message, e.what());
    }
}

// Takes back one runtoattack. DangerRoutine reads the count again after its delay, so a dash
// cancelled in time shows no warning.
void GameManager::cancelruntoattack() {
    --attackinganimal;
}

void GameManager::attack(engine::Transform* fish, float seconds) {
    // The first attack wins: later ones, even from other creatures, must not close the panels and
    // play the sounds again.
    if (hasattacking) {
        return;
    }
    hasattacking = true;
    Play(AudioType::死亡);
    IMainMenu& menu = Port<IMainMenu>(world());
    menu.GameFailedExit();
    menu.PopPanel("BattlePanel(Clone)");
    Play(AudioType::GlassBroken);
    engine::GameObject* gun = gunObj.get();
    if (gun != nullptr && fish != nullptr) {
        engine::Transform* t = gun->transform();
        // LookAt is used just to find the yaw towards the fish. The old rotation is put back so
        // that the tween starts from where the gun was pointing, and it ends at that yaw with
        // pitch and roll at 0.
        const glm::quat remembered = t->localRotation();
        t->LookAt(fish->position());
        const float yaw = t->localEulerAngles().y;
        t->SetLocalRotation(remembered);
        engine::Ref<GameManager> self(this);
        // std::stof accepts "nan" and "inf", so such values become 0, as do negative ones: -2
        // gives 0 and 1.5 stays 1.5.
        const float duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
        world()
            .Service<engine::Tweens>()
            .LocalRotate(t, engine::Transform::QuatFromEuler(glm::vec3(0, yaw, 0)), duration)
            .OnComplete([self] {
                if (GameManager* gm = self.get()) {
                    gm->CantMoveScreen = false;
                }
            });
    }
    CantMoveScreen = true;
}

void GameManager::AddNowScore(int amount) {
    SetNowScore(nowScore + amount);
}

// --- danger warning ---

void GameManager::CheckAttackingAnimalCount() {
    // With one creature dashing the warning is started; a second one raises the count to 2 and
    // starts nothing.
    if (attackinganimal == 1 && canShowDanger) {
        dangerCR = StartCoroutine(DangerRoutine());
    }
}

engine::Routine GameManager::DangerRoutine() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(kDangerDelay);
    // Both conditions are tested again after the delay. If the count goes 1, 0, 1 meanwhile, two
    // routines are waiting: the first shows the warning and clears canShowDanger, and the second
    // stops here.
    if (attackinganimal <= 0 || !canShowDanger) {
        co_return;
    }
    Port<IBattleScreen>(world()).ShowWarning();
    canShowDanger = false;
    co_await engine::WaitForEndOfFrame();
    Play(AudioType::危险);
    co_await engine::WaitForSeconds(kDangerShown);
    // Hidden after its fixed time, whether or not a creature is still dashing.
    Port<IBattleScreen>(world()).HideWarning();
}

// --- ads, bullets, the fish bowl ---

void GameManager::ShowRewardAD(vid vids_, adtype type) {
    // Stored before the ad is requested, because RewardADCallbake pays out whatever is held here.
    vids = std::move(vids_);
    nowtype_ = type;
    if (tamiroADManager* ads = tamiroADManager::Instance()) {
        ads->ShowRewardedAd();
        // Asked while the ad still loads: nothing shows yet, so the menu says it is busy.
        if (ads->isLoadingAd) {
            Port<IMainMenu>(world()).ShowBusy();
        }
    } else {
        engine::log::Error("no tamiroADManager in the scene: the {} ad cannot be shown", AdTypeName(type));
    }
}

void GameManager::RewardADCallbake() {
    // Exact text: tools and people search the log for it.
    engine::log::Info("广告播放完毕");
    if (vids) {
        // A copy: the reward may well ask for the next ad and replace vids.
        vid reward = vids;
        reward();
    }
    // The ad counts towards the weapon unlock even when no reward was waiting.
    WeaponAdUnlock::CountAd();
    // Rewards change stocks, stamina and money directly: written at the end of this frame.
    SaveData::Instance().MarkChanged();
}

void GameManager::AddBullet(int count) {
    Port<IBattleScreen>(world()).AddBullet(count);
}

double GameManager::GetFishBowlAddMoney(int id) {
    const MyEnemyData* row = MyData::GetEnemyDataByID(id);
    if (row == nullptr) {
        engine::log::Error("GetFishBowlAddMoney: the creature table has no id {}", id);
        // An unknown id earns 0 after the log line, so callers need no check of their own.
        return 0;
    }
    return BowlRules::BaseIncome(row->money);
}

double GameManager::GetFishBowlAddMoney_add(int id) {
    // The bowl level is read on each call, so an upgrade takes effect the next time the income is
    // asked for.
    return BowlRules::SpeciesIncome(GetFishBowlAddMoney(id), SaveData::Instance().BowlLevel2);
}

// --- camera tuning ---

void GameManager::SetRecoverSpeed(const std::string& text) {
    // This setter and the five after it pass the text on unparsed and do nothing while there is no
    // aim camera.
    if (IAimCamera* aim = cameraControl.get())
        aim->SetRecoverSpeed(text);
}
void GameManager::SetMaxXValue(const std::string& text) {
    if (IAimCamera* aim = cameraControl.get())
        aim->SetMaxXValue(text);
}
void GameManager::SetMinXValue(const std::string& text) {
    if (IAimCamera* aim = cameraControl.get())
        aim->SetMinXValue(text);
}
void GameManager::SetMaxYValue(const std::string& text) {
    if (IAimCamera* aim = cameraControl.get())
        aim->SetMaxYValue(text);
}
void GameManager::SetMinYValue(const std::string& text) {
    if (IAimCamera* aim = cameraControl.get())
        aim->SetMinYValue(text);
}
void GameManager::SetMoveScale(const std::string& text) {
    if (IAimCamera* aim = cameraControl.get())
        aim->SetMoveScale(text);
}

// --- time ---

void GameManager::Pause() {
    // A tiny scale instead of 0 keeps scaled time creeping, one second of it per 1000 real
    // seconds, so frame deltas stay above zero.
    world().time().timeScale = 0.001;
}

void GameManager::OnHideGame(bool shown) {
    // Coming back sets the scale to 1 outright, whatever it was before, so it also ends a Pause.
    world().time().timeScale = shown ? 1 : 0;
}

// Both parameters are taken by value, so the action lives in the coroutine until the wait is over.
// An empty action is skipped, since calling an empty std::function throws.
engine::Routine GameManager::WaitRoutine(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) {
        action();
    }
}

void GameManager::WaitToDo(double seconds, std::function<void()> action) {
    StartCoroutine(WaitRoutine(seconds, std::move(action)));
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    // sceneCamera has to be set in the scene, as CreateWeapon fails without it. The value given to
    // isceshi_ is a default that Awake may replace from the settings.
    type.Field("sceneCamera", &GameManager::sceneCamera)
        .Field("isceshi_", &GameManager::isceshi_)
        .Field("InfinitiAmmo", &GameManager::InfinitiAmmo);
}

}  // namespace reef
