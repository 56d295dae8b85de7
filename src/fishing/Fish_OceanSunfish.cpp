/*
 * Slows the animation after the base setup and sheds offspring from large living sunfish before
 * passing the hit on.
 */
#include "src/fishing/Fish_OceanSunfish.h"

namespace reef {

namespace {
constexpr float kAnimationSpeed = 0.3f;
constexpr float kSpawnsFromSize = 0.9f;
constexpr float kOffspringSize = 0.2f;
}  // namespace

void Fish_OceanSunfish::setfish() {
    BirdBase::setfish();
    if (FishModel* built = model.get(); built != nullptr && built->anm) {
        built->anm->speed = kAnimationSpeed;
    }
}

int Fish_OceanSunfish::Attacked(int power, engine::Transform* hit, bool hitother) {
    // A sinking dead sunfish changes nothing when hit again, offspring included.
    if (allsize >= kSpawnsFromSize && _state != kDeadState) {
        // The state is tested before the base handles the hit, so a hit that kills still sheds
        // one.
        SpawnOffspring(kOffspringSize);
        if (engine::ParticleSystem* effect = par.get()) {
            effect->Play();
        }
    }
    return BirdBase::Attacked(power, hit, hitother);
}

}  // namespace reef
