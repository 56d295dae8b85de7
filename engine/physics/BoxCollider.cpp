/*
 * Turns a box's local center and size into the world shape used for collision. The setters mark
 * the shape dirty, and BuildWorldShape computes it from the current transform.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    MarkShapeDirty();
}

void BoxCollider::BuildWorldShape(WorldShape& out) const {
    const Transform* t = transform();
    // A mirrored object has a negative scale, which must not make the box inside out: size 2 at
    // scale -3 gives a half extent of 3.
    glm::vec3 scale = glm::abs(t->lossyScale());
    glm::vec3 size(CheckedLength(size_.x, "size.x"), CheckedLength(size_.y, "size.y"),
                   CheckedLength(size_.z, "size.z"));
    out.kind = ShapeKind::Box;
    out.center = t->TransformPoint(center_);
    out.rotation = t->rotation();
    out.halfExtents = size * scale * 0.5f;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    ReflectCollider(type);
    // Goes through the setters so that a reflected write marks the shape dirty too.
    type.Property<glm::vec3>(
            "center", [](const BoxCollider& c) { return c.center(); },
            [](BoxCollider& c, const glm::vec3& v) { c.SetCenter(v); })
        .Property<glm::vec3>(
            "size", [](const BoxCollider& c) { return c.size(); },
            [](BoxCollider& c, const glm::vec3& v) { c.SetSize(v); });
}

}  // namespace engine
