#pragma once
// One pooled bullet ("Bullet_Prefab"). The weapon places it and hands it the
// shot (Active); the hit is decided at once from the collider the aim ray hit
// (sniper bullets first fly to it in bullet time, followed by the SlowCamera rig).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "src/shooting/Shot.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace reef {

class Bullet_class;
class ShootingBase;

class BulletScript : public engine::Component {
public:
    // Pool key of the bullet template.
    static constexpr const char* kPoolKey = "Bullet_Prefab";
    // Bullet-time scale and the one every bullet ends with.
    static constexpr float kBulletTimeScale = 0.01f;

    // The kind attached for this shot, or none (pellets, bursts).
    engine::Ref<Bullet_class> Butclas;
    // Lifetime after activation, seconds of scaled time (4× for bullet-camera bullets).
    float destroyAfter = 3;
    engine::RoutineHandle DestroyAfterCoruntine;
    // The shot's strike; after a hit, what the creature took.
    int Power = 0;
    // Broadcast with AddScore when the bullet is disabled; reset on activation.
    int mscore = 0;
    // Set on sniper templates: followed by the bullet camera.
    bool ShowSlowCamera = false;
    // The bullet camera rig, shown during bullet time (hidden by default).
    engine::Ref<engine::Transform> SlowCamera;
    // The copy of SlowCamera under bulletObj; made once and reused by the pooled bullet.
    engine::Ref<engine::Transform> CameraClone;
    // The visible bullet body.
    engine::Ref<engine::Transform> bulletObj;
    // The bullet model; the weapon swaps its mesh to the shot's kind.
    engine::Ref<engine::GameObject> jian;
    // Template of the model left stuck in a hit creature (its first child's mesh follows the kind).
    engine::Ref<engine::GameObject> bulletprefub;
    // Culling masks of `cms`, saved during bullet time, in order.
    std::vector<int> cmsCullingMasks;
    std::vector<engine::Ref<engine::Camera>> cms;
    glm::vec3 targetpos{0.0f};
    // Clip resource paths: creature hit, scenery hit, bullet time.
    std::string normalshot = "Audio/normalshot";
    std::string groundshot = "Audio/groundshot";
    std::string bulletfly = "Audio/bulletfly";
    // Scenery-hit effect: first child of the scene object "ShowModelLight" (found on first use).
    engine::Ref<engine::GameObject> hitfx;
    // Copy of the aim hit.
    engine::RaycastHit hit;

    // Counts activations of this pooled object; a miss marker only moves the
    // bullet while the hand-out it was made for is still the live one.
    uint64_t handout() const { return handout_; }

    // Carries out `shot`: judged at once where it strikes, or, for a sniper
    // shot, after its flight from the shot's origin to the target.
    void Active(const Shot& shot);
    void BulletTime();
    void HitedEffect(engine::Collider* collider, float influenceLength);
    // Stops the bullet at once and returns it to the pool.
    void Close();

    // The first T on `from` or its ancestors, or null.
    template <typename T>
    static T* getformparent(engine::Transform* from) {
        for (engine::Transform* at = from; at != nullptr; at = at->parent()) {
            if (T* found = at->gameObject()->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<BulletScript>& type);

private:
    engine::Routine DestroyAfter(float seconds);
    // Back to the pool (or deactivated when not pooled).
    void ReturnToPool();
    void KillMovement();
    // The audio source on the pool parent, given `clip` when it is not empty.
    engine::AudioSource* ParentSource(const std::string& clip);
    void PlayParentClip(const std::string& clip);
    void StopParentAudio();
    engine::GameObject* FindHitFx();
    void StickModel(engine::Transform* hitTransform);
    void ShowCombatText(int amount, bool critical, float size, const glm::vec3& at);
    void RaiseAlarm(ShootingBase* struck, float influenceLength);

    uint64_t handout_ = 0;
    // Sniper flight: the collider judged on landing.
    engine::Ref<engine::Collider> flightCollider_;
};

}  // namespace reef
