#pragma once
// A bowl decoration's sway: the object glides from where it starts to
// start + movev3 and back, forever.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class huang : public engine::Component {
public:
    // Share of the way covered per second of scaled time.
    static constexpr float kSpeed = 2.0f;

    glm::vec3 startv3{0.0f};  // start local position, taken when first enabled
    glm::vec3 movev3{0.0f};   // the far end, relative to the start (set on the template)
    float add = 0;            // 0 at the start, 1 at the far end
    bool isleft = false;      // heading back to the start

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<huang>& type) {
        type.Field("movev3", &huang::movev3).Field("add", &huang::add).Field("isleft", &huang::isleft);
    }
};

}  // namespace reef
