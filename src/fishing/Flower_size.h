#pragma once
// A decoration growing in after a capacity upgrade: from nothing to its own
// scale in one second, then the component removes itself.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class Flower_size : public engine::Component {
public:
    static constexpr float kGrowSeconds = 1.0f;

    glm::vec3 size{1.0f};  // the scale it grows to: its own when the component was added
    float addtime = 0;     // seconds grown so far

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<Flower_size>& type) {
        type.Field("addtime", &Flower_size::addtime);
    }
};

}  // namespace reef
