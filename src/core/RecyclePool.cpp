#include "src/core/RecyclePool.h"

#include "engine/core/GameObject.h"

namespace reef {

void RecyclePool::Start() {
    particleSystems.clear();
    // Inactive children count: a system switched off for now is still part of the effect.
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particleSystems.emplace_back(ps);
    }
}

void RecyclePool::LateUpdate() {
    for (const auto& ps : particleSystems) {
        // A destroyed system has nothing left to show.
        if (ps && !ps->isStopped()) {
            return;
        }
    }
    gameObject()->SetActive(false);
}

}  // namespace reef
