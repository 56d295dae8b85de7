/*
 * Gives a cloud its random look once, then drifts it every frame until its x or z leaves the
 * bank's box. It then destroys itself and lowers the bank's count, which lets cloud_behav spawn
 * another.
 */
#include "src/game/cloud_self.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "src/game/cloud_behav.h"

namespace reef {

void cloud_self::OnEnable() {
    if (started_) {
        return;
    }
    started_ = true;
    random_.InitState(static_cast<uint32_t>(std::fabs(world().time().realtimeSinceStartup() * 1000.0)));
    // The bank is looked up on the direct parent only; without one the cloud keeps drifting and is
    // never removed here.
    if (engine::Transform* parent = transform()->parent()) {
        bank_ = parent->gameObject()->GetComponent<cloud_behav>();
    }
    if (auto* particles = gameObject()->GetComponent<engine::ParticleSystem>()) {
        particles->startSize = engine::MinMaxFloat(static_cast<float>(random_.Range(900, 2500)));
        particles->startRotation = engine::MinMaxFloat(static_cast<float>(random_.Range(1, 270)));
    }
}

void cloud_self::Update() {
    if (gone_) {
        return;
    }
    engine::Transform* t = transform();
    // x moves per frame, z per second: the drift the scenery was tuned with.
    glm::vec3 p = t->localPosition();
    // At speed 0.1 and 60 frames a second, x gains 6 units a second and z only 0.1.
    p.x += speed;
    p.z += speed * static_cast<float>(world().time().deltaTime);
    t->SetLocalPosition(p);
    cloud_behav* bank = bank_.get();
    if (bank == nullptr) {
        return;
    }
    const bool inside = p.x > 0 && p.x < bank->clusterx && p.z > 0 && p.z < bank->clusterz;
    if (!inside) {
        // Set first, so a further Update cannot lower the count twice for one cloud.
        gone_ = true;
        world().Destroy(gameObject());
        --bank->cloud_count_cur;
    }
}

void cloud_self::Reflect(engine::TypeBuilder<cloud_self>& type) {
    type.Field("speed", &cloud_self::speed);
}

}  // namespace reef
