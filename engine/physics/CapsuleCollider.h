#pragma once
// A capsule: a cylinder with half-ball ends along local axis `direction`
// (0 = x, 1 = y, 2 = z). `height` is the full length, ends included; a height
// below twice the radius leaves a ball. The radius scales with the larger of
// the two other axes' world scale, the height with its own axis.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Axis 0, 1 or 2; anything else is logged and ignored.
    void SetDirection(int direction);

    void BuildWorldShape(WorldShape& out) const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& type);

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
