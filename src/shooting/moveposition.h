#pragma once
// Puts its object at a fixed local position once, then removes itself: lets a
// scene place an object relative to a parent that is only known at load.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class moveposition : public engine::Component {
public:
    glm::vec3 v3{0.0f};

    void Start() override;

    static void Reflect(engine::TypeBuilder<moveposition>& type);
};

}  // namespace reef
