#pragma once
// The first-person gun of a battle. Each frame it casts the aim ray and fills
// the target readout; a finger held on the play area raises the gun and zooms
// in, lifting it fires (one bullet, a shotgun volley or an SMG burst) once the
// aim animation has finished. A shot may carry a special bullet kind taken
// from the player's stock.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "src/creatures/IEnemyState.h"
#include "src/creatures/IShowBloodUI.h"
#include "src/data/MyWeaponData.h"
#include "src/data/WeaponType.h"
#include "src/game/IPlayerWeapon.h"
#include "src/shooting/Shot.h"

namespace reef {

class GameManager;
class IShowEnemyInfo;

class WeaponScript : public engine::Component, public IPlayerWeapon, public engine::IAnimationEventReceiver {
public:
    // A release with the pointer below this screen y (pixels from the bottom) does not fire.
    static constexpr float kNoFireStrip = 250.0f;
    // Length of the aim ray, units.
    static constexpr float kAimRange = 1000.0f;
    // Where a shot goes when the aim ray hits nothing: the aim direction times this, from the origin.
    static constexpr float kFarPoint = 10000.0f;
    // How far the gun drops when lowered, and the blend rate per second (0.2 s each way).
    static constexpr float kLowerDrop = 0.15f;
    static constexpr float kRaiseRate = 5.0f;
    // Seconds of scaled time between the shots of a burst.
    static constexpr double kBurstInterval = 0.06;
    // Field of view the sniper scope is set to by its animation event.
    static constexpr float kScopeFov = 54.0f;
    // Bullet template of every gun whose template names none.
    static constexpr const char* kDefaultBulletTemplate = "Prefabs/Bullet_Prefab";

    int id = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> jian;
    WeaponType weaponType = WeaponType::Pistol;
    bool isAiming = false;
    bool isReloading = false;
    engine::Ref<engine::Camera> gunCamera;
    engine::Ref<engine::Camera> SRCamera;
    engine::Ref<engine::Camera> maincamera;
    MyWeaponData mData;
    float fovSpeed = 15;
    float defaultFov = 40;
    bool aimFOVLerp = false;
    float aimFOV = 40;
    bool weaponSway = false;
    engine::Ref<engine::ParticleSystem> fireParticle;
    float swayAmount = 0.02f;
    float maxSwayAmount = 0.06f;
    float swaySmoothValue = 4;
    glm::vec3 initialSwayPosition{0.0f};
    bool autoFire = false;  // not read
    int autoFireNum = 0;
    bool isAutoFireing = false;
    engine::Ref<engine::GameObject> item_bullet;
    engine::Ref<engine::Transform> bulletSpawnPoint;  // not read
    float bulletForce = 400;                          // not read
    // The live weapon; empty once it is destroyed.
    static inline engine::Ref<WeaponScript> Instance;
    std::vector<engine::Ref<engine::Transform>> shotGunBulletPosList;
    float bulletSpawnPointMinRotation = -2;
    float bulletSpawnPointMaxRotation = 2;
    glm::vec3 starv3{0.0f};
    glm::vec3 changev3{0.0f};
    float down = 1;
    engine::Ray ray;
    engine::RaycastHit hit;
    // Whether this frame's aim cast hit a collider.
    bool hasHit = false;
    int BulletNum = 0;
    engine::Ref<engine::AudioSource> audioBGM;
    engine::Ref<engine::AudioSource> audioBGM2;
    int usebullet = 0;
    engine::Ref<IShowBloodUI> lasthitc;
    engine::Ref<IEnemyState> lastestate;
    engine::Ref<engine::Transform> redpoint;
    bool notshout = false;
    bool clickbut = false;
    // The held shot was called off (right button, Esc, the pad's B, or the left trigger let go
    // alone): its release fires nothing.
    bool cancelled() const { return cancelled_; }
    int bulletID = 0;

    // --- operations ---
    void changebullet(int bulletId);
    void Reload();
    void PlayWeaponAudioSource(float _num);
    void PlayWeaponFireAudio(int _num);
    void SetSRCameraFOV();
    // Puts the loaded bullet kind on `model` (a special one while its stock
    // lasts, else the ordinary one) and shows its mesh on the gun and the bullet.
    void fairfunction(engine::GameObject* model);
    void changemodel(engine::GameObject* model);
    // Where a bullet aimed at `pos` appears: 5 units behind the shot's origin, seen from `pos`.
    glm::vec3 GetPosition(engine::Transform* guntrans, const glm::vec3& pos) const;
    engine::Routine AutoFire(int Count);
    engine::Routine ShotGunFire();
    void OnTargeted(const engine::RaycastHit& targetHit);
    void OnDistargeted();
    void AnimationCheck();
    void InitData();
    void ShotGunPos();
    void SRPos() {}
    // The point a shot is sent to: the aim hit, or the far point when nothing was hit.
    glm::vec3 ShotTarget() const;
    // This frame's shot: the aim, the strike, the weapon's kind of firing.
    Shot AimedShot();

    // --- IPlayerWeapon ---
    void SetWeapon(int weaponId, const MyWeaponData& row) override;
    int WeaponId() const override { return id; }
    const MyWeaponData& WeaponRow() const override { return mData; }
    int BulletCount() const override { return mData.bulletCount; }
    engine::Transform* GunCamera() const override;

    // --- IAnimationEventReceiver ---
    void OnAnimationEvent(std::string_view function, float value) override;

    // --- life cycle ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<WeaponScript>& type);

private:
    GameManager* Manager();
    void CastAimRay();
    // Puts the battle screen's crosshair on the aim ray's screen point.
    void ShowAimPoint();
    // Right button or Esc while a press is held calls the shot off.
    void CancelOnRequest();
    void SyncSceneZoom();
    void AimOrRest(GameManager* gm);
    // What let go: the finger (the no-fire strip applies) or a trigger.
    enum class ReleaseBy { Pointer, Trigger };
    void Release(GameManager* gm, ReleaseBy by);
    void Fire(GameManager* gm);
    void SingleShot();
    // A pooled bullet at the place given, under "BulletPool"; null (logged) without a template.
    engine::GameObject* TakeBullet(const glm::vec3& position, const glm::quat& rotation);
    // The gun camera, or the weapon itself without one: where shots leave from.
    engine::Transform* Muzzle() const;
    void ActivateBullet(engine::GameObject* bullet, const Shot& shot);
    engine::GameObject* BulletTemplate();
    void PlayFireParticle();
    bool CurrentStateIs(std::string_view state) const;
    void ReportBulletCount(GameManager* gm);
    // Empties the target readout labels and images.
    void ClearReadoutLabels();
    void FillReadout(IShowEnemyInfo* info);

    engine::Ref<GameManager> gameManager_;
    bool templateMissingReported_ = false;
    bool powerWarned_ = false;
    // `maincamera` is the template's own scene camera, not the stage's borrowed one.
    bool ownSceneCamera_ = false;
    bool cancelled_ = false;
    // Aiming on the frame before this one: the release frame itself may already have lowered.
    bool wasAiming_ = false;
};

}  // namespace reef
