/*
 * Places a ball in world space from its local centre and radius. The setters mark the shape dirty,
 * so changes must go through them.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

void SphereCollider::BuildWorldShape(WorldShape& out) const {
    const Transform* t = transform();
    glm::vec3 scale = glm::abs(t->lossyScale());
    out.kind = ShapeKind::Sphere;
    out.center = t->TransformPoint(center_);
    out.rotation = t->rotation();
    // The scale was made absolute, so mirrored objects keep a positive factor: radius 0.5 under
    // scale (-2, 1, 3) becomes 1.5.
    out.radius = CheckedLength(radius_, "radius") * std::max({scale.x, scale.y, scale.z});
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    ReflectCollider(type);
    // Going through SetCenter and SetRadius lets a value loaded from a document mark the shape
    // dirty too.
    type.Property<glm::vec3>(
            "center", [](const SphereCollider& c) { return c.center(); },
            [](SphereCollider& c, const glm::vec3& v) { c.SetCenter(v); })
        .Property<float>(
            "radius", [](const SphereCollider& c) { return c.radius(); },
            [](SphereCollider& c, const float& v) { c.SetRadius(v); });
}

}  // namespace engine
