#include "src/aquarium/foodbasic.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "src/aquarium/show_fish.h"

namespace reef {

void foodbasic::Reflect(engine::TypeBuilder<foodbasic>& t) {
    // `type` is set by whoever drops the pellet; a document field of that name would be the component's own.
    t.Field("grass", &foodbasic::grass).Field("meat", &foodbasic::meat);
}

void foodbasic::Start() {
    world().Destroy(gameObject(), kLifeSeconds);
    for (engine::MeshRenderer* look : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        look->material().SetMainColor(type != 0 ? meat : grass);
    }
    addfishtime = 0;
}

void foodbasic::Update() {
    const float dt = static_cast<float>(time().deltaTime);
    engine::Transform* self = transform();
    // It lies on the sand once it gets there, rather than sinking through it.
    glm::vec3 at = self->position() - glm::vec3(0.0f, kSinkSpeed * dt, 0.0f);
    at.y = std::max(at.y, floor);
    self->SetPosition(at);
    self->Rotate(glm::vec3(0.0f, 0.0f, kSpin * dt));
    addfishtime += dt;
    if (addfishtime >= kSearchEvery && !eatfish.alive()) {
        addfishtime = 0;
        FindEater();
    }
}

void foodbasic::FindEater() {
    // No layer of that name: no sensor can be found (nothing claims the pellet).
    const int mask = engine::LayerMask::GetMask(kSensorLayer);
    std::vector<engine::Ref<engine::Collider>> inReach;
    for (engine::Collider* c :
         world().Service<engine::Physics>().OverlapSphere(transform()->position(), kSearchRadius, mask)) {
        inReach.emplace_back(c);
    }
    for (const auto& ref : inReach) {
        engine::Collider* sensor = ref.get();
        if (sensor == nullptr || sensor->gameObject()->name() != kSensorName) {
            continue;
        }
        engine::Transform* parent = sensor->transform()->parent();
        show_fish* fish = parent != nullptr ? parent->gameObject()->GetComponent<show_fish>() : nullptr;
        if (fish == nullptr || eatfish.alive() || fish->food.alive()) {
            continue;
        }
        eatfish = fish;
        fish->food = this;
        fish->state = show_fish::fish_state::runToFood;
        return;
    }
}

}  // namespace reef
