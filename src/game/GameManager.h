#pragma once
// The hub of a stage: loads the tables, holds the current stage, weapon,
// score, bullets and game state, creates and swaps the weapon, turns creature
// messages into the danger warning and the death sequence, leaves a stage for
// the menu and counts the idle income.

#include <chrono>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "src/core/CallBack.h"
#include "src/core/MonoSingleton.h"
#include "src/core/adtype.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/data/MyWeaponData.h"
#include "src/fishing/FishBattleHooks.h"
#include "src/game/GameState.h"
#include "src/game/IAimCamera.h"
#include "src/game/IPlayerWeapon.h"
#include "src/ports/IGameManagerLink.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace reef {

// The online revenue of this run. Every stage scene has its own game manager, and the menu
// loads one behind itself whenever the player picks another stage: the world keeps the
// revenue so it grows on from where the last one left it instead of starting again.
struct OnlineRevenueCarry {
    explicit OnlineRevenueCarry(engine::World& /*world*/) {}
    bool started = false;
    int revenue = 0;
    float time = 0;
};

class GameManager : public MonoSingleton<GameManager>, public IFishGame, public IGameManagerLink {
public:
    // Idle income offered when the game manager is first enabled, and its step.
    static constexpr int kStartOnlineRevenue = 200;
    static constexpr int kOnlineRevenueStep = 60;
    static constexpr float kOnlineRevenueSeconds = 60.0f;
    // Seconds a creature must keep charging before the warning shows.
    static constexpr double kDangerDelay = 0.7;
    static constexpr double kDangerShown = 2.5;

    // --- set in the scene ---
    engine::Ref<engine::Camera> sceneCamera;
    bool isceshi_ = false;

    // --- the current weapon ---
    engine::Ref<IAimCamera> cameraControl;
    engine::Ref<engine::GameObject> gunObj;
    engine::Ref<engine::GameObject> gunClone;
    engine::Ref<IPlayerWeapon> nowWeapon;

    // --- the current stage ---
    // Survives scene loads: the next scene's game manager starts with the last
    // stage chosen through SetNowLevel or SetCarriedLevel.
    int nowLevel = 0;
    GameState gameState = GameState::Menu;
    int bulletNumber = 0;
    int nowScore = 0;
    int nowStar = 0;
    bool _getTrophy = false;
    glm::vec3 point{0.0f};
    int OnlineRevenue = 0;
    // Seconds of frame time towards the next OnlineRevenue step.
    float time = 0;
    bool CantMoveScreen = false;
    bool InfinitiAmmo = false;
    bool isPause = false;
    // Free revives taken in the current battle: the failure panel offers one per battle.
    int freeRevivesUsed = 0;
    // Unix seconds at which the current stage was started.
    int64_t ClickPlayTime_ = 0;

    // Runs when the aim camera's death tilt ends.
    CallBack<> GameFailure;
    // Raised with "BulletNumber" or "NowScore" after a change.
    CallBack<engine::Object*, std::string> PropertyChanged;

    // --- rewarded ads ---
    vid vids;
    adtype nowtype_ = adtype::体力获取;

    // --- danger warning and death ---
    int attackinganimal = 0;
    bool canShowDanger = false;
    bool hasattacking = false;
    engine::RoutineHandle dangerCR{};
    // The creature in the scope's focus; empty when none or when it is gone.
    engine::Ref<IEnemyInfo> targetEnemyInfo;

    // --- properties ---
    int NowLevel() const { return nowLevel; }
    void SetNowLevel(int level);
    int BulletNumber() const { return bulletNumber; }
    void SetBulletNumber(int value);
    int NowScore() const { return nowScore; }
    void SetNowScore(int value);
    bool GetTrophy() const { return _getTrophy; }
    void SetGetTrophy(bool value) { _getTrophy = value; }
    bool isceshi() const { return isceshi_; }
    // The child object that parents every bullet.
    engine::GameObject* BulletPool() const;

    // --- operations ---
    // Starts a stage with the weapon of row `weaponId`. An unknown id or a
    // missing template is logged and leaves the stage for the menu.
    void InitPlayerController(int weaponId);
    void ChangeWeapon(int weaponId);
    void ResetPoint(const glm::vec3& position, std::function<void()> onComplete = {});
    void FailBackToMain();
    void GameExit();
    void SendMyMessage(const std::string& message, engine::GameObject* sender, const std::string& extra);
    void CheckAttackingAnimalCount();
    void AddBullet(int count);
    static double GetFishBowlAddMoney(int id);
    static double GetFishBowlAddMoney_add(int id);
    void SetRecoverSpeed(const std::string& text);
    void SetMaxXValue(const std::string& text);
    void SetMinXValue(const std::string& text);
    void SetMaxYValue(const std::string& text);
    void SetMinYValue(const std::string& text);
    void SetMoveScale(const std::string& text);
    void Pause();
    void OnHideGame(bool shown);
    void WaitToDo(double seconds, std::function<void()> action);
    // Destroys the current weapon instance, if any.
    void DestroyWeapon();

    // Stores the reward and placement, then asks the ad manager to show an ad.
    void ShowRewardAD(vid vids, adtype type);

    // --- IGameManagerLink ---
    void RewardADCallbake() override;
    adtype nowtype() const override { return nowtype_; }
    int CurrentStageId() const override { return nowLevel; }
    int64_t ClickPlayTime() const override { return ClickPlayTime_; }
    void SetClickPlayTime(int64_t unixSeconds) override { ClickPlayTime_ = unixSeconds; }

    // --- IFishGame ---
    void AddNowScore(int amount) override;
    void cancelruntoattack() override;
    void attack(engine::Transform* fish, float seconds) override;

    // --- life cycle ---
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<GameManager>& type);

    // Set up by the combat-text facility: run once, when the first game manager
    // is first enabled, with the game manager's object as the parent of its
    // system and canvas. Empty: no floating combat text.
    static std::function<void(engine::GameObject&)>& CombatTextSetup();

    // The stage chosen last, carried from one scene's game manager to the next.
    static int CarriedLevel() { return carriedLevel_; }
    static void SetCarriedLevel(int level) { carriedLevel_ = level; }

private:
    // Makes the weapon of `weaponId` under the scene camera; false (logged) when it cannot.
    bool CreateWeapon(int weaponId, const char* caller);
    void RevealWeapon();
    engine::Routine DangerRoutine();
    engine::Routine SetBulletsAfter(double seconds, engine::Ref<IPlayerWeapon> weapon);
    engine::Routine RevealAfter(double seconds, engine::Ref<engine::GameObject> weapon);
    engine::Routine WaitRoutine(double seconds, std::function<void()> action);
    void RaisePropertyChanged(const std::string& name);

    bool firstEnable_ = true;
    engine::Ref<engine::GameObject> bulletPool_;
    static inline int carriedLevel_ = 0;
};

}  // namespace reef
