/*
 * Runs the weapon in hand: each frame it casts the aim ray, feeds the target readout, raises or
 * lowers the gun and turns a release into a shot. Update leaves its findings in ray, hit and
 * hasHit, and AimedShot packs them into the Shot that a bullet carries. Release decides whether a
 * let-go press fires, and Fire spends one bullet and hands over to SingleShot, ShotGunFire or
 * AutoFire. The loaded kind sits in bulletID: fairfunction puts it on a bullet and then loads
 * usebullet, the kind of the selected ammunition, again. SetWeapon has to come before Start, which
 * reads the weapon class from the row.
 */
#include "src/shooting/WeaponScript.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/core/GameObjectPool.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/shooting/BulletKind.h"
#include "src/shooting/BulletScript.h"
#include "src/shooting/Bullet_class.h"
#include "src/shooting/EWeaponName.h"
#include "src/shooting/GUNController.h"
#include "src/shooting/LoadData.h"
#include "src/shooting/ShootingLinks.h"

namespace reef {

namespace {

// The clamp keeps a long frame from overshooting: from 60 to 40 with t = 1.5 gives 40, where the
// bare formula would give 30.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

// --- creation and life cycle ---------------------------------------------------

void WeaponScript::SetWeapon(int weaponId, const MyWeaponData& row) {
    id = weaponId;
    mData = row;
}

// Null when no gun camera is set; Muzzle turns that into the weapon's own transform.
engine::Transform* WeaponScript::GunCamera() const {
    engine::Camera* camera = gunCamera.get();
    return camera != nullptr ? camera->transform() : nullptr;
}

GameManager* WeaponScript::Manager() {
    return FindGameManager(world(), gameManager_);
}

// The animator has to be found before InitData, because loading the first bullet plays the Reload
// state. The rest position is taken here as well, before any frame has lowered the gun.
void WeaponScript::Awake() {
    Instance = this;
    animator = GetComponent<engine::Animator>();
    // Noted before the fallback below fills maincamera: SyncSceneZoom may change the zoom of a
    // scene camera that was set for this weapon, but not of one merely found among the parents.
    ownSceneCamera_ = static_cast<bool>(maincamera);
    if (!maincamera) {
        // The template's own scene camera was not set: aim through the camera the gun hangs under.
        if (engine::Transform* parent = transform()->parent()) {
            maincamera = parent->gameObject()->GetComponentInParent<engine::Camera>(true);
        }
    }
    GameManager* gm = Manager();
    if (gm != nullptr) {
        if (IPlayerWeapon* current = gm->nowWeapon.get()) {
            BulletNum = current->BulletCount();
            EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, gm->bulletNumber, BulletNum);
            // Exact text: tools and people search the log for it.
            engine::log::Error("GameManager. else if{}", BulletNum);
        }
    }
    AudioManager* audio = AudioManager::Instance();
    if (engine::AudioSource* ambience = audio->PlaySound_(AudioType::水下环境, 3, false)) {
        ambience->SetLoop(true);
        audioBGM2 = ambience;
    }
    // BGM1 goes back to the pool after one pass; BGM2 loops until the weapon goes.
    engine::AudioSource* music = world().random().Range(0, 100) >= 51
                                     ? audio->PlaySound_(AudioType::BGM1, 1, true)
                                     : audio->PlaySound_(AudioType::BGM2, 1, false);
    if (music != nullptr) {
        music->SetLoop(true);
        audioBGM = music;
    }
    InitData();
    starv3 = transform()->localPosition();
    // The gun travels between starv3 (raised) and changev3 (lowered). Despite its name, down is
    // the height along that path: 1 is fully raised, 0 fully lowered.
    changev3 = starv3 - glm::vec3(0, kLowerDrop, 0);
    down = 1;
}

// Takes the bullet kind from the bulletCount column of the selected ammunition's row. A selection
// of 0 means no ammunition was chosen and quietly gives kind 0; any other id without a row gives
// kind 0 too, but is logged.
void WeaponScript::InitData() {
    const int ammunition = SaveData::Instance().nowSelectWeapon2;
    usebullet = 0;
    if (const MyWeaponData* row = MyData::GetMyWeaponDataByID(ammunition)) {
        usebullet = row->bulletCount;
    } else if (ammunition != 0) {
        engine::log::Error(
            "WeaponScript on {}: ammunition row {} (nowSelectWeapon2) is missing; firing the gun's own "
            "bullet",
            path(), ammunition);
    }
    changebullet(usebullet);
}

// The class decides how the aim ray is cast and which firing routine runs, so a row with an
// unreadable Type still gets a usable one.
void WeaponScript::Start() {
    if (auto parsed = mData.weaponType()) {
        weaponType = *parsed;
    } else {
        engine::log::Error(
            "WeaponScript on {}: weapon row {} has Type \"{}\", not a weapon class; firing as a Pistol",
            path(), mData.id, mData.Type);
        weaponType = WeaponType::Pistol;
    }
    // The centre that LateUpdate sways around.
    initialSwayPosition = transform()->localPosition();
}

void WeaponScript::OnEnable() {
    ClearReadoutLabels();
}

void WeaponScript::OnDisable() {
    if (engine::AudioSource* music = audioBGM.get()) {
        music->gameObject()->SetActive(false);
    }
    if (engine::AudioSource* ambience = audioBGM2.get()) {
        ambience->gameObject()->SetActive(false);
    }
    // A burst ends with its routine when the weapon goes inactive.
    isAutoFireing = false;
    ClearReadoutLabels();
}

// Another weapon may have put itself into Instance in its Awake before this one is destroyed; its
// entry must stay.
void WeaponScript::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
    }
}

// --- every frame ---------------------------------------------------------------

void WeaponScript::Update() {
    // The order below matters. The ray is cast before anything can fire, a call-off is read before
    // the release it should stop, and wasAiming_ is saved before AimOrRest can drop isAiming.
    GameManager* gm = Manager();
    const bool battle = gm != nullptr && gm->gameState == GameState::Battle;

    // Both cameras take part in the aim ray, so their zoom has to agree before it is cast. The
    // second call further down passes on the zoom that AimOrRest has just changed.
    SyncSceneZoom();
    CastAimRay();
    ShowAimPoint();
    // isReloading still holds last frame's answer here, since AnimationCheck runs later. With no
    // hit, during a reload or a shot, or outside battle, the readout is cleared.
    if (hasHit && !isReloading && !CurrentStateIs("AimShoot") && battle) {
        OnTargeted(hit);
    } else {
        OnDistargeted();
    }
    if (gm != nullptr && gm->CantMoveScreen) {
        // While the screen is locked the aim ray, crosshair and readout stay current, but the gun
        // does not move and a release in such a frame is not acted on.
        return;
    }
    AnimationCheck();
    CancelOnRequest();
    // On the frame of a release the press may already be over, and AimOrRest then clears isAiming.
    // Release needs to know that the gun was up until now.
    wasAiming_ = isAiming;
    AimOrRest(gm);
    SyncSceneZoom();
    GUNController* press = GUNController::Instance.get();
    // The pointer is asked first and the trigger only when no button came up, so one frame leads
    // to at most one Release.
    if (world().input().GetMouseButtonUp(0)) {
        // With toggle-to-aim the click that raised the gun keeps it up instead of firing.
        if (press == nullptr || press->pointerReleaseFires()) {
            Release(gm, ReleaseBy::Pointer);
        }
    } else if (press != nullptr && press->triggerReleased()) {
        Release(gm, ReleaseBy::Trigger);
    }
}

void WeaponScript::SyncSceneZoom() {
    // The scene is drawn by `maincamera` under the gun layer: it shares the zoom,
    // so the world magnifies with the gun and the red dot aims the same in both.
    engine::Camera* gun = gunCamera.get();
    engine::Camera* scene = maincamera.get();
    if (ownSceneCamera_ && gun != nullptr && scene != nullptr && scene != gun) {
        scene->fieldOfView = gun->fieldOfView;
    }
}

// Finds what the gun points at within kAimRange. The old hit is wiped first, so a frame without a
// gun camera reports no hit instead of last frame's.
void WeaponScript::CastAimRay() {
    engine::Camera* gun = gunCamera.get();
    hit = engine::RaycastHit{};
    hasHit = false;
    if (gun == nullptr) {
        return;
    }
    // A sniper rifle aims through the centre of the gun camera's picture. The other classes
    // project the red dot to a pixel with the gun camera and then shoot the ray through that pixel
    // from the scene camera, which draws the world. Without a red dot the mark lies one unit
    // straight ahead of the gun camera, which is again its centre.
    if (weaponType == WeaponType::SR) {
        const glm::ivec2 size = gun->targetPixels();
        ray = gun->ScreenPointToRay(glm::vec2(size.x / 2, size.y / 2));
    } else {
        engine::Camera* scene = maincamera ? maincamera.get() : gun;
        const glm::vec3 mark =
            redpoint ? redpoint->position() : gun->transform()->position() + gun->transform()->forward();
        const glm::vec3 screen = gun->WorldToScreenPoint(mark);
        ray = scene->ScreenPointToRay(glm::vec2(screen.x, screen.y));
    }
    hasHit = world().Service<engine::Physics>().Raycast(ray, hit, kAimRange);
}

// Works out the same pixel as CastAimRay; a change to the choice of point in one has to be made in
// the other, or the crosshair and the shot part ways.
void WeaponScript::ShowAimPoint() {
    // The crosshair goes where the shot goes: through the screen centre for a rifle, through
    // the red dot's place on screen for the others (it rides with the gun and its sway).
    engine::Camera* gun = gunCamera.get();
    if (gun == nullptr) {
        return;
    }
    glm::vec2 point;
    if (weaponType == WeaponType::SR) {
        const glm::ivec2 size = gun->targetPixels();
        point = glm::vec2(size.x / 2, size.y / 2);
    } else {
        const glm::vec3 mark =
            redpoint ? redpoint->position() : gun->transform()->position() + gun->transform()->forward();
        const glm::vec3 screen = gun->WorldToScreenPoint(mark);
        point = glm::vec2(screen.x, screen.y);
    }
    Port<IBattleScreen>(world()).PlaceCrosshair(point);
}

// Reads the wish to call off a held shot. It runs before AimOrRest, so isAiming still tells
// whether the gun was up at the end of the previous frame.
void WeaponScript::CancelOnRequest() {
    const engine::Input& input = world().input();
    GUNController* press = GUNController::Instance.get();
    if (input.GetMouseButtonDown(0) || (press != nullptr && press->triggerPressed())) {
        // A new press starts clean; a flag left from an earlier call-off would otherwise swallow
        // this press's release.
        cancelled_ = false;
    }
    // A finger lifting in this very frame may already have cleared the press; the gun still up
    // says it was held, so a call-off that arrives with the release still counts.
    const bool held = press != nullptr && (press->istouch || (isAiming && input.GetMouseButtonUp(0)));
    if (!held) {
        return;
    }
    // The left trigger let go alone lowers the gun as a called-off shot does.
    if (input.GetMouseButtonDown(1) || input.GetKeyDown("escape") ||
        input.GetPadButtonDown(engine::GamepadButton::B) || press->aimDropped()) {
        // The player changed their mind: the gun comes down and the coming release fires nothing.
        press->Cancel();
        // Stays set until Release uses it up or the next press clears it.
        cancelled_ = true;
        Port<IBattleScreen>(world()).closeLens();
    }
}

// Without an animator no name matches, so a shot in progress cannot hold back the aiming.
bool WeaponScript::CurrentStateIs(std::string_view state) const {
    engine::Animator* a = animator.get();
    return a != nullptr && a->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// Derives isReloading from the animator's current state instead of from the calls that start a
// reload. Speed applies to the whole animator, so it has to return to 1 as soon as the reload
// state is left, or the other animations would run double too.
void WeaponScript::AnimationCheck() {
    engine::Animator* a = animator.get();
    if (a == nullptr) {
        isReloading = false;
        return;
    }
    const engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
    if (state.IsName("Reload") || state.IsName("Reload 0")) {
        a->speed = 2;
        isReloading = true;
    } else {
        a->speed = 1;
        isReloading = false;
    }
}

// Moves the gun one frame towards raised or lowered. Aiming needs a held press, no reload, no shot
// still playing and a battle in progress; if one of these is lacking, the gun goes down. Zoom and
// height move separately: the zoom eases, the height runs at a steady rate.
void WeaponScript::AimOrRest(GameManager* gm) {
    const float dt = static_cast<float>(time().deltaTime);
    GUNController* press = GUNController::Instance.get();
    const bool aim = press != nullptr && press->istouch && !isReloading && !CurrentStateIs("AimShoot") &&
                     gm != nullptr && gm->gameState == GameState::Battle;
    engine::Camera* gun = gunCamera.get();
    engine::Transform* self = transform();
    if (!aim) {
        // The zoom is held during a burst, so the view does not widen between its shots.
        if (aimFOVLerp && !isAutoFireing && gun != nullptr) {
            // Each frame covers a share of what remains, so the zoom slows as it arrives. With a
            // share of 0.1, going from 60 to 40 gives 58, then 56.2.
            gun->fieldOfView = Lerp(gun->fieldOfView, defaultFov, fovSpeed * dt);
        }
        isAiming = false;
        if (engine::Animator* a = animator.get()) {
            a->SetBool("Aim", false);
        }
        if (self->localPosition() != changev3 && down > 0) {
            // A full travel takes 1 / kRaiseRate seconds. At down = 0.25 the blend is 0.75 of the
            // way to changev3, so the gun stands a quarter of the way up. A raise that begins now
            // goes on from that height without a jump.
            down = std::max(0.0f, down - kRaiseRate * dt);
            self->SetLocalPosition(Lerp(starv3, changev3, 1 - down));
        }
        return;
    }
    if (aimFOVLerp && gun != nullptr) {
        gun->fieldOfView = Lerp(gun->fieldOfView, aimFOV, fovSpeed * dt);
    }
    isAiming = true;
    if (engine::Animator* a = animator.get()) {
        a->SetBool("Aim", true);
    }
    // The strip is where a finger rests on the buttons; a trigger's shot has no finger there.
    notshout = press->aimByPointer() && world().input().mousePosition().y < kNoFireStrip;
    IBattleScreen& screen = Port<IBattleScreen>(world());
    screen.changeshout(notshout);
    // The strip warns a finger where its release will not fire; a trigger or Space has no such place.
    if (press->aimByPointer()) {
        screen.openLens();
    } else {
        screen.closeLens();
    }
    // Once down reaches 1 the position is no longer written here, which leaves the raised gun to
    // the sway in LateUpdate.
    if (self->localPosition() != starv3 && down < 1) {
        down = std::min(1.0f, down + kRaiseRate * dt);
        self->SetLocalPosition(Lerp(changev3, starv3, down));
    }
}

// Decides what a let-go press does. A called-off press or one let go in the strip ends early;
// otherwise the gun fires only from the Aim state with its raise finished and a bullet left. A
// raise cut short plays backwards instead.
void WeaponScript::Release(GameManager* gm, ReleaseBy by) {
    Port<IBattleScreen>(world()).closeLens();
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    // Where the finger lets go decides, not where it was on the last aiming frame: a fast
    // slide into the strip ends there.
    if (wasAiming_ || isAiming) {
        notshout = by == ReleaseBy::Pointer && world().input().mousePosition().y < kNoFireStrip;
    }
    if (notshout) {
        return;
    }
    engine::Animator* a = animator.get();
    if (a != nullptr && CurrentStateIs("Aim")) {
        // Counts passes through the clip: below 1 the raise is still playing, from 1 on it is
        // complete.
        const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
        if (t < 1) {
            // Looked at only when the raise was cut short; a completed raise fires even if the
            // kind was just changed.
            if (clickbut) {
                // The release that follows a bullet kind change is swallowed.
                clickbut = false;
                return;
            }
            // Lower from the mirrored point of the raise.
            a->Play("Back", 0, 1 - t);
        } else if (gm == nullptr || gm->bulletNumber < 1) {
            // Nothing to fire with, so the gun is just lowered.
            a->SetBool("Aim", false);
        } else {
            Fire(gm);
        }
    }
    ReportBulletCount(gm);
}

// Expects a manager with at least one bullet left; Release has checked both. With InfinitiAmmo the
// count stays as it is.
void WeaponScript::Fire(GameManager* gm) {
    if (!gm->InfinitiAmmo) {
        // A volley or a burst costs one bullet, like a single shot.
        gm->SetBulletNumber(gm->bulletNumber - 1);
    }
    AudioManager::Instance()->PlaySound(AudioType::水下开枪, 1, false);
    switch (weaponType) {
        case WeaponType::Pistol:
        case WeaponType::SR:
            SingleShot();
            break;
        case WeaponType::ShotGun:
            if (engine::Animator* a = animator.get()) {
                a->Play("AimShoot", 0);
            }
            PlayFireParticle();
            // The volley and the burst are spread over several frames, so they run as routines and
            // Fire returns before they are done.
            StartCoroutine(ShotGunFire());
            break;
        case WeaponType::SMG:
            StartCoroutine(AutoFire(autoFireNum));
            break;
        case WeaponType::BULLET:
            break;
    }
}

// Sends the loaded count together with the weapon's own. With no current weapon the last known
// BulletNum is sent again.
void WeaponScript::ReportBulletCount(GameManager* gm) {
    if (gm == nullptr) {
        return;
    }
    if (IPlayerWeapon* current = gm->nowWeapon.get()) {
        BulletNum = current->BulletCount();
    }
    EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, gm->bulletNumber, BulletNum);
}

// Lets the gun trail behind the mouse, hence the minus signs. The offset is capped on each axis:
// with swayAmount 0.02 and maxSwayAmount 0.06, an axis value of 5 gives -0.1, held to -0.06.
// maxSwayAmount must not be negative, since std::clamp needs its lower bound to be no greater than
// the upper.
void WeaponScript::LateUpdate() {
    if (!weaponSway) {
        return;
    }
    const engine::Input& input = world().input();
    const float x = std::clamp(-input.GetAxis("Mouse X") * swayAmount, -maxSwayAmount, maxSwayAmount);
    const float y = std::clamp(-input.GetAxis("Mouse Y") * swayAmount, -maxSwayAmount, maxSwayAmount);
    const float dt = static_cast<float>(time().deltaTime);
    transform()->SetLocalPosition(
        Lerp(transform()->localPosition(), initialSwayPosition + glm::vec3(x, y, 0), dt * swaySmoothValue));
}

// --- firing -------------------------------------------------------------------

glm::vec3 WeaponScript::ShotTarget() const {
    return hasHit ? hit.point : ray.direction * kFarPoint;
}

// The fallback is stored in item_bullet, so it is loaded once. If it is missing too, every call
// tries again and returns null, but the error is logged a single time.
engine::GameObject* WeaponScript::BulletTemplate() {
    if (engine::GameObject* own = item_bullet.get()) {
        return own;
    }
    engine::GameObject* fallback =
        world().resources() != nullptr ? world().resources()->LoadPrefab(kDefaultBulletTemplate) : nullptr;
    if (!templateMissingReported_) {
        templateMissingReported_ = true;
        engine::log::Error("WeaponScript on {}: item_bullet is not set; using {}{}", path(),
                           kDefaultBulletTemplate,
                           fallback != nullptr ? "" : ", which is missing too: no bullets fly");
    }
    item_bullet = fallback;
    return fallback;
}

// Returns null when there is no template or the pool yields nothing, so callers have to test the
// result. The bullet is created in place first and then hung under the manager's bullet pool, if
// there is one.
engine::GameObject* WeaponScript::TakeBullet(const glm::vec3& position, const glm::quat& rotation) {
    engine::GameObject* prefab = BulletTemplate();
    if (prefab == nullptr) {
        return nullptr;
    }
    engine::GameObject* bullet = GameObjectPool::Instance()->CreateObject(prefab, position, rotation);
    if (bullet == nullptr) {
        return nullptr;
    }
    GameManager* gm = Manager();
    if (engine::GameObject* pool = gm != nullptr ? gm->BulletPool() : nullptr) {
        bullet->transform()->SetParent(pool->transform(), true);
    }
    return bullet;
}

// Falls back to the weapon itself, so callers use the result without a null test.
engine::Transform* WeaponScript::Muzzle() const {
    engine::Transform* gun = GunCamera();
    return gun != nullptr ? gun : transform();
}

// Takes a snapshot of the latest aim. The routines call it again for each bullet, so a player who
// moves the aim during a volley or burst steers the bullets still to come.
Shot WeaponScript::AimedShot() {
    Shot shot;
    shot.origin = ShotOrigin(world(), Muzzle());
    shot.target = ShotTarget();
    shot.hit = hit;
    shot.power = ShotPower(mData, powerWarned_);
    // The clamp comes before the cast because converting a float beyond the range of int is
    // undefined. 12.7 becomes 12, -5 becomes 0, and anything above kMaxShotPower becomes
    // kMaxShotPower.
    shot.kindPower = static_cast<int>(std::clamp(mData.power, 0.0f, static_cast<float>(kMaxShotPower)));
    shot.sniper = weaponType == WeaponType::SR;
    shot.influenceLength = mData.influenceLength;
    // The table's row for this id wins over the copy from SetWeapon, which serves when the table
    // has no such row.
    if (const MyWeaponData* row = MyData::GetMyWeaponDataByID(id)) {
        shot.influenceLength = row->influenceLength;
    }
    return shot;
}

// Call it after fairfunction for a bullet that carries the loaded kind, so the kind is already
// attached when the bullet starts.
void WeaponScript::ActivateBullet(engine::GameObject* bullet, const Shot& shot) {
    BulletScript* script = bullet->GetComponent<BulletScript>();
    if (script == nullptr) {
        engine::log::Error("WeaponScript on {}: bullet {} has no BulletScript; it cannot fly", path(),
                           bullet->name());
        return;
    }
    script->Active(shot);
}

void WeaponScript::PlayFireParticle() {
    if (engine::ParticleSystem* particles = fireParticle.get()) {
        particles->Play();
    }
}

void WeaponScript::SingleShot() {
    if (engine::Animator* a = animator.get()) {
        a->Play("AimShoot", 0);
    }
    PlayFireParticle();
    const Shot shot = AimedShot();
    // The bullet is placed by GetPosition, which lies behind shot.origin as seen from the target.
    engine::GameObject* bullet = TakeBullet(GetPosition(Muzzle(), shot.target), Muzzle()->rotation());
    if (bullet == nullptr) {
        return;
    }
    fairfunction(bullet);
    ActivateBullet(bullet, shot);
}

// Fires one pellet per entry of the list, one entry a frame. The first keeps its spawn point's
// rotation; the others get a random pitch and yaw, written into the spawn points themselves and
// drawn anew for each volley.
engine::Routine WeaponScript::ShotGunFire() {
    for (size_t i = 0; i < shotGunBulletPosList.size(); ++i) {
        if (engine::Transform* spawn = shotGunBulletPosList[i].get()) {
            if (i > 0) {
                engine::Random& random = world().random();
                const float x = random.Range(bulletSpawnPointMinRotation, bulletSpawnPointMaxRotation);
                const float y = random.Range(bulletSpawnPointMinRotation, bulletSpawnPointMaxRotation);
                spawn->SetLocalEulerAngles(glm::vec3(x, y, 0));
            }
            if (engine::GameObject* pellet = TakeBullet(spawn->position(), spawn->rotation())) {
                // The first pellet, the one that flies straight, carries the loaded kind (and
                // uses up its stock); the others are ordinary. A loaded special bullet is fired,
                // never kept shown as loaded while the volley ignores it.
                if (i == 0) {
                    fairfunction(pellet);
                }
                ActivateBullet(pellet, AimedShot());
            }
        }
        // Outside the test, so an empty entry still takes its frame.
        co_await engine::NextFrame();
    }
}

// Fires Count shots kBurstInterval apart and keeps isAutoFireing set meanwhile, which holds the
// zoom in AimOrRest.
engine::Routine WeaponScript::AutoFire(int Count) {
    isAutoFireing = true;
    for (int fired = 0; fired < Count; ++fired) {
        // Exact text: tools and people search the log for it.
        engine::log::Info("Shoot");
        if (engine::Animator* a = animator.get()) {
            // The explicit start time of 0 restarts the clip for every shot, even if the previous
            // one is still playing.
            a->Play("AimShoot", 0, 0);
        }
        PlayFireParticle();
        const Shot shot = AimedShot();
        if (engine::GameObject* bullet =
                TakeBullet(GetPosition(Muzzle(), shot.target), Muzzle()->rotation())) {
            // The burst's first shot carries the loaded kind, as a shotgun's first pellet does.
            if (fired == 0) {
                fairfunction(bullet);
            }
            ActivateBullet(bullet, shot);
        }
        // The last shot is followed by a wait as well: with Count = 3 the shots fall at 0, 1 and 2
        // intervals, and the flag drops at 3.
        co_await engine::WaitForSeconds(kBurstInterval);
    }
    isAutoFireing = false;
}

// Steps back 5 units from the shot origin, directly away from the target. With the origin at (0,
// 0, 5) and the target at (0, 0, 25), the unit vector away is (0, 0, -1) and the result is (0, 0,
// 0).
glm::vec3 WeaponScript::GetPosition(engine::Transform* guntrans, const glm::vec3& pos) const {
    const glm::vec3 p = ShotOrigin(world(), guntrans);
    const glm::vec3 away = p - pos;
    const float length = glm::length(away);
    // A target right at the origin gives no direction, and dividing by that length would yield
    // invalid numbers.
    if (length < 1e-6f) {
        return p;
    }
    return p + 5.0f * (away / length);
}

// --- bullet kinds ---------------------------------------------------------------

void WeaponScript::fairfunction(engine::GameObject* model) {
    Port<IBattleScreen>(world()).setbullettype("");
    Bullet_class* kind = nullptr;
    if (const BulletKind* special = BulletKind::Special(bulletID)) {
        // An empty stock fires an ordinary bullet rather than a free special one.
        if (SaveData2::Instance().usebullet(static_cast<int>(special->stockSlot))) {
            kind = &special->attach(*model);
        } else {
            engine::log::Warning("WeaponScript: no stock left for bullet kind {}; the shot is ordinary",
                                 bulletID);
            // Without this the bullet would fly as an ordinary one but wear the special kind's
            // mesh.
            bulletID = usebullet;
        }
    }
    if (kind == nullptr) {
        kind = &BulletKind::AttachOrdinary(*model);
    }
    kind->fair();
    if (BulletScript* script = model->GetComponent<BulletScript>()) {
        if (engine::GameObject* shown = script->jian.get()) {
            changemodel(shown);
        }
        if (engine::GameObject* stuck = script->bulletprefub.get()) {
            if (stuck->transform()->childCount() > 0) {
                changemodel(stuck->transform()->GetChild(0)->gameObject());
            }
        }
    }
    // A special kind lasts for one shot: the usual ammunition is loaded again, with its model and
    // reload animation.
    changebullet(usebullet);
}

// Shows either the model's own renderer or its first child carrying the kind's mesh. Both are set
// on each path, because a pooled bullet may still wear the look of its last use. Kind 0 means the
// own look and gives no warning.
void WeaponScript::changemodel(engine::GameObject* model) {
    if (model == nullptr) {
        return;
    }
    engine::Transform* t = model->transform();
    engine::GameObject* holder = t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
    const std::string* mesh = nullptr;
    if (bulletID != 0) {
        if (LoadData* list = LoadData::Find(world())) {
            mesh = list->MeshFor(bulletID);
        }
        if (mesh == nullptr) {
            engine::log::Warning(
                "WeaponScript: bullet kind {} has no entry in the scene's Meshlist; showing the gun's own "
                "bullet",
                bulletID);
        }
    }
    engine::MeshRenderer* own = model->GetComponent<engine::MeshRenderer>();
    // Without a mesh to show, or without a child to show it on, the own look is restored.
    if (mesh == nullptr || holder == nullptr) {
        if (own != nullptr) {
            own->SetEnabled(true);
        }
        if (holder != nullptr) {
            holder->SetActive(false);
        }
        return;
    }
    if (own != nullptr) {
        own->SetEnabled(false);
    }
    holder->SetActive(true);
    engine::MeshFilter* filter = holder->GetComponent<engine::MeshFilter>();
    if (filter == nullptr) {
        filter = holder->AddComponent<engine::MeshFilter>();
    }
    filter->SetMesh(*mesh);
}

// Loads a kind without asking for stock; that is spent when the shot is fired. bulletID has to be
// set before changemodel, which reads it. clickbut makes Release ignore the next raise that is cut
// short.
void WeaponScript::changebullet(int bulletId) {
    bulletID = bulletId;
    clickbut = true;
    changemodel(jian.get());
    if (engine::Animator* a = animator.get()) {
        a->Play("Reload", 0, 0);
    }
}

// Plays the animation only; no bullet count changes here. AnimationCheck sees the state and blocks
// aiming until it ends.
void WeaponScript::Reload() {
    if (engine::Animator* a = animator.get()) {
        a->Play("Reload", 0, 0);
    }
}

// --- sounds and animation events ----------------------------------------------------

void WeaponScript::PlayWeaponAudioSource(float _num) {
    // Animation events hand over a float; the cast drops the fraction, so 2.9 selects sound 2.
    PlayWeaponFireAudio(static_cast<int>(_num));
}

void WeaponScript::PlayWeaponFireAudio(int _num) {
    // The weapon's own row serves only when the manager has no current weapon. A sound name that
    // matches no audio type plays nothing.
    const MyWeaponData* row = &mData;
    if (GameManager* gm = Manager()) {
        if (IPlayerWeapon* current = gm->nowWeapon.get()) {
            row = &current->WeaponRow();
        }
    }
    if (auto sound = ParseAudioType(WeaponSoundName(*row, _num))) {
        AudioManager::Instance()->PlaySound(*sound, 1, false);
    }
}

void WeaponScript::SetSRCameraFOV() {
    if (engine::Camera* scope = SRCamera.get()) {
        scope->fieldOfView = kScopeFov;
    }
}

// Entry point for events placed in the animation clips. Both sound names take the same path, and
// an unknown name is ignored.
void WeaponScript::OnAnimationEvent(std::string_view function, float value) {
    if (function == "PlayWeaponAudioSource" || function == "PlayWeaponFireAudio") {
        PlayWeaponAudioSource(value);
    } else if (function == "SetSRCameraFOV") {
        SetSRCameraFOV();
    }
}

// The row, the weapon class and the aiming state are not registered: SetWeapon, Start and the
// frame updates fill them at run time.
void WeaponScript::Reflect(engine::TypeBuilder<WeaponScript>& type) {
    type.Field("id", &WeaponScript::id)
        .Field("jian", &WeaponScript::jian)
        .Field("gunCamera", &WeaponScript::gunCamera)
        .Field("SRCamera", &WeaponScript::SRCamera)
        .Field("maincamera", &WeaponScript::maincamera)
        .Field("fovSpeed", &WeaponScript::fovSpeed)
        .Field("defaultFov", &WeaponScript::defaultFov)
        .Field("aimFOVLerp", &WeaponScript::aimFOVLerp)
        .Field("aimFOV", &WeaponScript::aimFOV)
        .Field("weaponSway", &WeaponScript::weaponSway)
        .Field("fireParticle", &WeaponScript::fireParticle)
        .Field("swayAmount", &WeaponScript::swayAmount)
        .Field("maxSwayAmount", &WeaponScript::maxSwayAmount)
        .Field("swaySmoothValue", &WeaponScript::swaySmoothValue)
        .Field("autoFire", &WeaponScript::autoFire)
        .Field("autoFireNum", &WeaponScript::autoFireNum)
        .Field("item_bullet", &WeaponScript::item_bullet)
        .Field("bulletSpawnPoint", &WeaponScript::bulletSpawnPoint)
        .Field("bulletForce", &WeaponScript::bulletForce)
        .Field("shotGunBulletPosList", &WeaponScript::shotGunBulletPosList)
        .Field("bulletSpawnPointMinRotation", &WeaponScript::bulletSpawnPointMinRotation)
        .Field("bulletSpawnPointMaxRotation", &WeaponScript::bulletSpawnPointMaxRotation)
        .Field("redpoint", &WeaponScript::redpoint);
}

}  // namespace reef
