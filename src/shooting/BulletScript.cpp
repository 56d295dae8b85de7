/*
 * Runs one shot of a pooled bullet from activation to its return to the pool. OnEnable clears what
 * the previous use left and starts a lifetime timer; Active then takes the shot and ends it as a
 * miss, a scenery hit, an immediate creature hit or a slow-motion sniper flight. Both creature
 * cases finish in HitedEffect, which applies the damage, shows text, plays sound and raises the
 * alarm. OnDisable undoes the slow motion and camera changes, so the cleanup also happens when the
 * timer ends the shot.
 */
#include "src/shooting/BulletScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "src/core/EventCenter.h"
#include "src/core/GameObjectPool.h"
#include "src/creatures/CreatureAlarm.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/creatures/ShootingBase.h"
#include "src/creatures/ShootingBase_getparent.h"
#include "src/fishing/FishBattleHooks.h"
#include "src/game/WaveManager.h"
#include "src/shooting/Bullet_class.h"
#include "src/shooting/CombatText.h"

namespace reef {

namespace {

// Name of the child that holds the visible bullet. OnEnable and OnDisable look it up by this text
// and do nothing if it is not found.
constexpr const char* kBodyChild = "子弹";
// Seconds of scaled time per unit of sniper flight: ten units a real second at the 0.01 scale.
constexpr float kFlightSecondsPerUnit = 0.01f / 10.0f;
constexpr float kHitTextDrop = 0.25f;
constexpr float kStuckDepth = 0.5f;

bool IsCreatureTag(const engine::GameObject* go) {
    return go->CompareTag("Enemy") || go->CompareTag("Bird");
}

// The owner of a hit zone: the first shootable thing on the object or above,
// a forwarder standing for its creature.
ShootingBase* StruckOwner(engine::Transform* from) {
    return ShootingBase_getparent::Resolve(BulletScript::getformparent<ShootingBase>(from));
}

// Every creature the wave manager still holds; a battle without one (a test
// stand-in) offers the children of its creature spawner the same way.
std::vector<IEnemyInfo*> Creatures(engine::World& world) {
    std::vector<engine::Transform*> members;
    if (WaveManager* waves = WaveManager::instance()) {
        members = waves->GetAllEnemy();
    } else if (auto* spawner = dynamic_cast<engine::Component*>(FindFishSpawner(world))) {
        members = spawner->transform()->children();
    }
    // Members without an IEnemyInfo component are left out. The pointers are not owned and are
    // meant for use at once, not for keeping.
    std::vector<IEnemyInfo*> out;
    for (engine::Transform* member : members) {
        if (auto* info = member->gameObject()->GetComponent<IEnemyInfo>()) {
            out.push_back(info);
        }
    }
    return out;
}

}  // namespace

void BulletScript::Reflect(engine::TypeBuilder<BulletScript>& type) {
    type.Field("destroyAfter", &BulletScript::destroyAfter)
        .Field("ShowSlowCamera", &BulletScript::ShowSlowCamera)
        .Field("SlowCamera", &BulletScript::SlowCamera)
        .Field("bulletObj", &BulletScript::bulletObj)
        .Field("jian", &BulletScript::jian)
        .Field("bulletprefub", &BulletScript::bulletprefub)
        .Field("normalshot", &BulletScript::normalshot)
        .Field("groundshot", &BulletScript::groundshot)
        .Field("bulletfly", &BulletScript::bulletfly);
}

void BulletScript::OnEnable() {
    // Numbers the uses of this pooled object. A sniper flight started in use 7 finds 8 here if the
    // bullet was handed out again, and its landing callback then does nothing.
    ++handout_;
    // A kind that a scenery hit or a close left on the pooled object would
    // otherwise give the next shot its effect for free.
    for (Bullet_class* stale : gameObject()->GetComponents<Bullet_class>()) {
        // Removed at once, so that GetComponent in Active finds the kind of the new shot and not a
        // leftover. For the same reason a kind has to be attached after the bullet is enabled and
        // before Active is called.
        world().DestroyImmediate(stale);
    }
    Butclas.reset();
    flightCollider_.reset();

    Power = 0;
    float lifetime = destroyAfter;
    if (ShowSlowCamera) {
        // The slow camera bullet gets four times the limit: a destroyAfter of 3 gives 12.
        lifetime = 4 * destroyAfter;
        if (engine::Transform* body = bulletObj.get()) {
            body->SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        if (engine::Transform* child = transform()->Find(kBodyChild)) {
            child->gameObject()->SetActive(true);
        }
        // The copy is made on the first use and kept under the bullet body; later uses find
        // CameraClone set and just switch it on.
        if (!CameraClone && SlowCamera && bulletObj) {
            engine::GameObject* copy = world().Instantiate(SlowCamera->gameObject(), bulletObj.get());
            // The copy rides with the bullet body for its model and trail; a
            // second live camera would draw every sniper flight, misses
            // included, over the player's view.
            for (engine::Camera* camera : copy->GetComponentsInChildren<engine::Camera>(true)) {
                camera->SetEnabled(false);
            }
            CameraClone = copy->transform();
        }
        if (engine::Transform* clone = CameraClone.get()) {
            clone->gameObject()->SetActive(true);
        }
    }
    // A timer still running from an earlier start would switch the bullet off in the middle of the
    // new shot.
    if (DestroyAfterCoruntine) {
        StopCoroutine(DestroyAfterCoruntine);
    }
    DestroyAfterCoruntine = StartCoroutine(DestroyAfter(lifetime));
    mscore = 0;
}

// Puts back what a sniper flight changed: the movement tween, the culling masks, the camera rig
// and the time scale. This runs whichever way the bullet was switched off, so the game does not
// stay slow or blank.
void BulletScript::OnDisable() {
    KillMovement();
    // BulletTime fills both lists in step, so one index gives a camera and its saved mask. The
    // mask is kept as an int, and the cast back restores the same 32 bits.
    for (size_t i = 0; i < cms.size() && i < cmsCullingMasks.size(); ++i) {
        if (engine::Camera* camera = cms[i].get()) {
            camera->cullingMask = static_cast<uint32_t>(cmsCullingMasks[i]);
        }
    }
    // Emptying the lists also lets the next BulletTime save masks again, since it does so only
    // when cms is empty.
    cmsCullingMasks.clear();
    cms.clear();
    if (engine::Transform* rig = SlowCamera.get()) {
        rig->gameObject()->SetActive(false);
    }
    if (ShowSlowCamera) {
        if (engine::Transform* child = transform()->Find(kBodyChild)) {
            child->gameObject()->SetActive(false);
        }
    }
    world().time().timeScale = 1;
    DestroyAfterCoruntine = {};
    // Sent on every disable, even when the score is still 0.
    EventCenter::Broadcast(EventTypeEnum::AddScore, mscore);
}

// The fallback end of a shot that nothing else finished, such as a miss. The handle is dropped
// before the object is switched off, because the routine is already at its end.
engine::Routine BulletScript::DestroyAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    DestroyAfterCoruntine = {};
    gameObject()->SetActive(false);
}

// Expects an enabled bullet whose kind, if any, is already attached. The shot is passed by
// reference, so whatever is needed after this call returns is copied into members or into the
// landing callback.
void BulletScript::Active(const Shot& shot) {
    Butclas = gameObject()->GetComponent<Bullet_class>();
    KillMovement();
    for (engine::ParticleSystem* trail : gameObject()->GetComponents<engine::ParticleSystem>()) {
        trail->Clear();
    }
    hit = shot.hit;
    Power = shot.power;
    // The kind gets the shot before any of the exits below, so it already has the data when
    // notouch or touch is called.
    if (Bullet_class* kind = Butclas.get()) {
        kind->TakeShot(shot);
    }
    const glm::vec3& pos = shot.target;
    engine::Collider* collider = shot.hit.collider.get();
    const float influenceLength = shot.influenceLength;

    engine::GameObject* target = collider != nullptr ? collider->gameObject() : nullptr;
    // A miss: no collider, or one that is neither named "head" nor tagged as a creature. The
    // bullet is not returned to the pool here; it stays enabled until the lifetime timer switches
    // it off.
    if (target == nullptr || (target->name() != "head" && !IsCreatureTag(target))) {
        world().time().timeScale = 1;
        if (engine::Transform* rig = SlowCamera.get()) {
            rig->gameObject()->SetActive(false);
        }
        if (Bullet_class* kind = Butclas.get()) {
            kind->notouch();
        }
        return;
    }

    // Only a collider named "head" gets here with a scenery tag.
    if (target->CompareTag("sceneobj") || target->CompareTag("rock")) {
        world().time().timeScale = 1;
        if (engine::Transform* rig = SlowCamera.get()) {
            rig->gameObject()->SetActive(false);
        }
        // Played on the parent's audio source, so the sound does not depend on the bullet staying
        // enabled.
        PlayParentClip(groundshot);
        ReturnToPool();
        if (engine::GameObject* fx = FindHitFx()) {
            fx->transform()->SetPosition(pos);
            if (auto* particles = fx->GetComponent<engine::ParticleSystem>()) {
                // Stopping first makes the effect start over when it is still playing from an
                // earlier hit.
                particles->Stop();
                particles->Play();
            }
        }
        return;
    }

    // An ordinary shot has no flight: it is moved to the hit point and judged in this same call.
    if (!shot.sniper) {
        // Judged where the bullet strikes, so effects and blasts land at the point of impact.
        transform()->SetPosition(pos);
        HitedEffect(collider, influenceLength);
        return;
    }

    BulletTime();
    const glm::vec3 start = shot.origin;
    transform()->SetPosition(start);
    targetpos = pos;
    transform()->LookAt(pos);

    engine::Transform* pool = transform()->parent();
    // LocalMove works in the parent's space, so the world target is converted; without a parent
    // the two are the same.
    const glm::vec3 localTarget = pool != nullptr ? pool->InverseTransformPoint(pos) : pos;
    // Measured in world units: 50 units give 0.05 scaled seconds, which is 5 real seconds at a
    // time scale of 0.01.
    const float seconds = glm::distance(start, pos) * kFlightSecondsPerUnit;
    // Kept as a reference and read again on landing, since the creature may be gone by then.
    // HitedEffect receives null in that case and closes the shot.
    flightCollider_ = collider;
    const uint64_t handout = handout_;
    auto& tweens = world().Service<engine::Tweens>();
    tweens.LocalMove(transform(), localTarget, seconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, handout, influenceLength] {
            if (handout != handout_ || !gameObject()->activeInHierarchy()) {
                return;
            }
            engine::Collider* landed = flightCollider_.get();
            flightCollider_.reset();
            HitedEffect(landed, influenceLength);
        });
}

// Blanks the cameras under the main camera's first child, slows time and shows the slow camera
// rig. OnDisable reverses all three.
void BulletScript::BulletTime() {
    // A second call in the same flight would save the blanked masks over the real ones.
    if (cms.empty()) {
        if (engine::GameObject* main = world().FindWithTag("MainCamera")) {
            if (main->transform()->childCount() > 0) {
                engine::GameObject* first = main->transform()->GetChild(0)->gameObject();
                for (engine::Camera* camera : first->GetComponentsInChildren<engine::Camera>(true)) {
                    cms.emplace_back(camera);
                    cmsCullingMasks.push_back(static_cast<int>(camera->cullingMask));
                    // A mask of 0 selects no layer, so the camera draws no objects while it stays
                    // enabled.
                    camera->cullingMask = 0;
                }
            }
        }
    }
    PlayParentClip(bulletfly);
    world().time().timeScale = kBulletTimeScale;
    if (engine::Transform* rig = SlowCamera.get()) {
        rig->gameObject()->SetActive(true);
    }
}

// Judges the hit. The kind's BeforeAttack runs before the damage and its touch after it, so a kind
// can prepare the creature first and react to the result later. Power is overwritten with what
// Attacked returns, and that is the number shown to the player.
void BulletScript::HitedEffect(engine::Collider* collider, float influenceLength) {
    if (collider == nullptr) {
        Close();
        return;
    }
    if (auto* own = gameObject()->GetComponent<engine::AudioSource>()) {
        own->Stop();
    }
    engine::GameObject* target = collider->gameObject();
    // Prefers the transform recorded with the hit and falls back to the collider's own.
    engine::Transform* hitTransform = hit.transform ? hit.transform.get() : collider->transform();
    const glm::vec3 textAt = collider->transform()->position() - glm::vec3(0.0f, kHitTextDrop, 0.0f);
    ShootingBase* struck = nullptr;

    if (target->name() == "head") {
        // No ground animal exists in this build, so the head is always a creature's hit zone.
        if (ShootingBase* owner = StruckOwner(collider->transform())) {
            struck = owner;
            if (Bullet_class* kind = Butclas.get()) {
                kind->BeforeAttack(owner);
            }
            // A head hit deals double: a Power of 30 is passed as 60. The text for it is marked
            // critical and drawn at size 3 instead of 2.
            Power = owner->Attacked(2 * Power, hitTransform, false);
            StickModel(hitTransform);
            if (Bullet_class* kind = Butclas.get()) {
                kind->touch(owner);
            }
        }
        ShowCombatText(Power, true, 3, textAt);
        ParentSource(normalshot);
    }
    // The "Enemy" tag belongs to the ground animals, which no stage spawns: nothing to judge.
    if (target->CompareTag("Bird")) {
        ParentSource(normalshot);
        if (ShootingBase* owner = ShootingBase_getparent::Resolve(target->GetComponent<ShootingBase>())) {
            struck = owner;
            if (Bullet_class* kind = Butclas.get()) {
                kind->BeforeAttack(owner);
            }
            // A body hit passes Power on undoubled.
            Power = owner->Attacked(Power, hitTransform, true);
            ShowCombatText(Power, false, 2, textAt);
            StickModel(hitTransform);
            if (Bullet_class* kind = Butclas.get()) {
                kind->touch(owner);
            }
        } else {
            engine::log::Warning("bullet hit '{}' (Bird): nothing on it can be shot", target->path());
        }
    }
    // The empty name fetches the source without changing its clip, so this plays the one chosen
    // above.
    if (engine::AudioSource* source = ParentSource({})) {
        source->Play();
    }
    // Done before the bullet goes back to the pool. If nothing shootable was found, struck is null
    // and no alarm is raised.
    RaiseAlarm(struck, influenceLength);
    ReturnToPool();
}

// The alarm is centred on the struck creature and not on the bullet. struckInfo is null when the
// owner does not implement IEnemyInfo, and is passed on as such.
void BulletScript::RaiseAlarm(ShootingBase* struck, float influenceLength) {
    auto* struckInfo = dynamic_cast<IEnemyInfo*>(struck);
    if (struck == nullptr) {
        return;
    }
    CreatureAlarm::Raise(struckInfo, struck->transform()->position(), Creatures(world()), influenceLength);
}

// Ends a shot without a hit: stops the flight, restores normal time, returns the bullet and
// silences the parent's sound and the hit effect.
void BulletScript::Close() {
    KillMovement();
    world().time().timeScale = 1;
    ReturnToPool();
    StopParentAudio();
    if (engine::GameObject* fx = FindHitFx()) {
        if (auto* particles = fx->GetComponent<engine::ParticleSystem>()) {
            particles->Stop();
        }
    }
}

void BulletScript::ReturnToPool() {
    GameObjectPool::Instance()->CloseGameObjectImmediately(gameObject());
}

// Needed before a new shot as well as at the end, or an old tween would keep pulling the bullet
// towards its former target.
void BulletScript::KillMovement() {
    if (auto* tweens = world().FindService<engine::Tweens>()) {
        tweens->Kill(transform());
    }
}

// Returns null only when the bullet has no parent; a missing audio source is added. The source
// sits on the parent, so bullets under one parent share it and a new clip replaces the last.
engine::AudioSource* BulletScript::ParentSource(const std::string& clip) {
    engine::Transform* parent = transform()->parent();
    if (parent == nullptr) {
        return nullptr;
    }
    auto* source = parent->gameObject()->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        // The pool parent carries the bullets' impact sounds; one made in code is fine.
        source = parent->gameObject()->AddComponent<engine::AudioSource>();
    }
    if (!clip.empty()) {
        source->SetClipPath(clip);
    }
    return source;
}

void BulletScript::PlayParentClip(const std::string& clip) {
    if (engine::AudioSource* source = ParentSource(clip)) {
        source->Play();
    }
}

// Looks the source up directly, because ParentSource would add one just to stop it.
void BulletScript::StopParentAudio() {
    if (engine::Transform* parent = transform()->parent()) {
        if (auto* source = parent->gameObject()->GetComponent<engine::AudioSource>()) {
            source->Stop();
        }
    }
}

// Takes the first child of "ShowModelLight" and remembers it. While none is found the search is
// repeated on each call, and callers have to accept null.
engine::GameObject* BulletScript::FindHitFx() {
    if (!hitfx) {
        if (engine::GameObject* holder = world().Find("ShowModelLight")) {
            if (holder->transform()->childCount() > 0) {
                hitfx = holder->transform()->GetChild(0)->gameObject();
            }
        }
    }
    return hitfx.get();
}

// Leaves a copy of the bullet model in the creature. It is parented to the hit transform so that
// it moves along with it.
void BulletScript::StickModel(engine::Transform* hitTransform) {
    engine::GameObject* model = bulletprefub.get();
    if (model == nullptr || hitTransform == nullptr) {
        return;
    }
    engine::GameObject* stuck =
        world().Instantiate(model, transform()->position(), transform()->rotation(), hitTransform);
    if (stuck == nullptr) {
        return;
    }
    // Pushed in along the flight direction: a bullet at z 10 facing along positive z leaves its
    // model at 10.5.
    stuck->transform()->SetPosition(stuck->transform()->position() + transform()->forward() * kStuckDepth);
    // The template may be an inactive child of the bullet.
    stuck->SetActive(true);
}

void BulletScript::ShowCombatText(int amount, bool critical, float size, const glm::vec3& at) {
    CombatText::Show(amount, at, critical, size);
}

}  // namespace reef
