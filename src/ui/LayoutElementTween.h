#pragma once
// Eases the preferred size of the layout element on its object towards a target:
// every frame it moves a share (frame time x speed) of the way, and snaps to the
// target within 0.01, so a layout group re-flows around a growing or shrinking row.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class LayoutElementTween : public engine::Component {
public:
    float speed = 4.0f;  // share of the way per second

    void Awake() override;
    void Update() override;

    // A new target and pace.
    void UpdateSize(glm::vec2 size, float newSpeed);
    // The size at once, as the target too.
    void SetPreferredSize(glm::vec2 size);
    glm::vec2 size() const { return current_; }
    glm::vec2 target() const { return target_; }

    static void Reflect(engine::TypeBuilder<LayoutElementTween>& t) {
        t.Field("speed", &LayoutElementTween::speed);
    }

private:
    void Apply();
    glm::vec2 current_{0.0f};
    glm::vec2 target_{0.0f};
};

}  // namespace reef
