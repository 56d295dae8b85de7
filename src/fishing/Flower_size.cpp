/*
 * Growth is linear in elapsed time, and the clamp makes the last frame land exactly on the
 * recorded scale: 1.02 seconds still gives 1.
 */
#include "src/fishing/Flower_size.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace reef {

void Flower_size::Awake() {
    size = transform()->localScale();
    transform()->SetLocalScale(glm::vec3(0.0f));
}

void Flower_size::Update() {
    addtime += static_cast<float>(time().deltaTime);
    const float grown = std::min(addtime / kGrowSeconds, 1.0f);
    transform()->SetLocalScale(size * grown);
    if (grown >= 1.0f) {
        world().Destroy(this);
    }
}

}  // namespace reef
