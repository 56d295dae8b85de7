#pragma once
// A ball: `center` in the object's local space, `radius` scaled by the
// largest of the object's world scale factors.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void BuildWorldShape(WorldShape& out) const override;

    static void Reflect(TypeBuilder<SphereCollider>& type);

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
