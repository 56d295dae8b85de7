/*
 * Slows the animation once the base has set the fish up, and turns the death of a large jellyfish
 * into two smaller ones before the base death runs.
 */
#include "src/fishing/Fish_Jellyfish.h"

#include "engine/core/World.h"

namespace reef {

namespace {
constexpr float kAnimationSpeed = 0.5f;
constexpr float kSplitsFromSize = 0.9f;
constexpr float kOffspringSize = 0.5f;
constexpr double kEffectSeconds = 5.0;
}  // namespace

void Fish_Jellyfish::setfish() {
    BirdBase::setfish();
    if (FishModel* built = model.get(); built != nullptr && built->anm) {
        built->anm->speed = kAnimationSpeed;
    }
}

void Fish_Jellyfish::Death() {
    // A second death (two bullets in one frame) must not split the jellyfish again.
    if (_state == kDeadState) {
        return;
    }
    const bool splits = allsize >= kSplitsFromSize;
    if (splits) {
        SpawnOffspring(kOffspringSize);
        SpawnOffspring(kOffspringSize);
        if (engine::ParticleSystem* effect = par.get()) {
            effect->Play();
            // The effect is detached because this object is destroyed below and would take its
            // children along; it then gets its own removal after 5 seconds.
            effect->transform()->SetParent(nullptr);
            world().Destroy(effect->gameObject(), kEffectSeconds);
        }
    }
    BirdBase::Death();
    if (splits) {
        // A split jellyfish is removed at once, while a small one is left to the base death.
        world().Destroy(gameObject());
    }
}

}  // namespace reef
