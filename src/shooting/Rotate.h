#pragma once
// Spins its object about the world vertical at 100 degrees per second.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;
    glm::vec3 angle{0.0f};

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<Rotate>& type);
};

}  // namespace reef
