/*
 * Runs the eel's dive as a countdown. A hit arms it, ResetWanderPoint aims deep below while it
 * runs, and Update ends it by aiming back up before the usual FishStep.
 */
#include "src/fishing/Fish_Eel.h"

#include "engine/core/Time.h"

namespace reef {

namespace {
constexpr float kDiveSeconds = 8.0f;
constexpr float kDiveDepth = 100.0f;
constexpr float kResurfaceHeight = 3.0f;
}  // namespace

void Fish_Eel::Awake() {
    BirdBase::Awake();
    behittimelong = kDiveSeconds;
}

int Fish_Eel::Attacked(int power, engine::Transform* hit, bool hitother) {
    // Set before the base call, so a wander point chosen during that call is already a dive.
    // Another hit mid-dive restarts the full 8 seconds and re-arms the floor effect.
    behit = true;
    goinground = true;
    behittime = kDiveSeconds;
    return BirdBase::Attacked(power, hit, hitother);
}

void Fish_Eel::ResetWanderPoint() {
    if (behit) {
        const glm::vec3 here = transform()->position();
        // From y = 20 the target is y = -80; x and z stay, so the path is vertical.
        nextv3 = glm::vec3(here.x, here.y - kDiveDepth, here.z);
        return;
    }
    BirdBase::ResetWanderPoint();
}

void Fish_Eel::Update() {
    if (behit) {
        behittime -= static_cast<float>(time().deltaTime);
        if (goinground && transform()->position().y <= 0) {
            goinground = false;
            if (engine::ParticleSystem* effect = par.get()) {
                effect->Play();
            }
        }
        if (behittime <= 0) {
            behit = false;
            const glm::vec3 here = transform()->position();
            nextv3 = glm::vec3(here.x, kResurfaceHeight, here.z);
        }
    }
    FishStep();
}

}  // namespace reef
