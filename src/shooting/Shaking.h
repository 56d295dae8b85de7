#pragma once
// Ambient sway of a scenery object: its scale breathes and its angles wobble
// on six slow random walks (up to ±20 % and ±20 degrees).

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "src/shooting/lerpdata.h"

namespace reef {

class Shaking : public engine::Component {
public:
    glm::vec3 v3{0.0f};
    glm::vec3 startv3{1.0f};
    glm::vec3 starteuler{0.0f};
    std::unique_ptr<lerpdata> lerp1, lerp2, lerp3, lerp4, lerp5, lerp6;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<Shaking>& type);
};

}  // namespace reef
