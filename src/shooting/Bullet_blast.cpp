/*
 * Damages whatever shootable colliders lie around the bullet at impact, then plays the effect and
 * retires. The creature passed to touch is ignored: it is hurt here only if the sphere finds it.
 */
#include "src/shooting/Bullet_blast.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/core/AudioManager.h"
#include "src/creatures/ShootingBase.h"
#include "src/shooting/Shot.h"

namespace reef {

void Bullet_blast::fair() {
    TouchParticleurl = "blast";
    Bullet_class::fair();
}

void Bullet_blast::TakeShot(const Shot& shot) {
    power = shot.kindPower;
}

void Bullet_blast::touch(ShootingBase* /*creature*/) {
    if (!Claim()) {
        return;
    }
    AudioManager::Instance()->PlaySound(AudioType::爆炸弹);
    // Every collider in reach counts: a creature with several hit zones in
    // range takes the blast once per zone.
    std::vector<engine::Ref<engine::Collider>> inRange;
    for (engine::Collider* collider :
         world().Service<engine::Physics>().OverlapSphere(transform()->position(), kRadius)) {
        // Kept as Refs so that a collider destroyed by an earlier Attacked call reads as null
        // below and is skipped.
        inRange.emplace_back(collider);
    }
    for (const auto& ref : inRange) {
        engine::Collider* collider = ref.get();
        if (collider == nullptr) {
            continue;
        }
        // Looks on the collider's own object only, not on its ancestors.
        if (auto* target = collider->gameObject()->GetComponent<ShootingBase>()) {
            target->Attacked(power, collider->transform(), false);
        }
    }
    playparticles();
    Retire();
}

}  // namespace reef
