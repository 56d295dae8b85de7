#pragma once
// A box: `center` and `size` (full edge lengths) in the object's local space,
// turned with the object and scaled by its world scale on each axis.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);

    void BuildWorldShape(WorldShape& out) const override;

    static void Reflect(TypeBuilder<BoxCollider>& type);

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
