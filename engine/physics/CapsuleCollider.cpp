/*
 * Holds a capsule's size in local units and turns it into a world-space shape on request. The
 * setters store the raw value and mark the shape dirty; sizes are checked only in BuildWorldShape,
 * so a bad radius or height reads back as it was set. Reflect routes property writes through the
 * same setters, so values from content mark the shape dirty too.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        log::Error("CapsuleCollider on '{}': direction {} is not an axis (0 = x, 1 = y, 2 = z); keeping {}",
                   gameObject() != nullptr ? path() : std::string("(unattached)"), direction, direction_);
        return;
    }
    direction_ = direction;
    MarkShapeDirty();
}

void CapsuleCollider::BuildWorldShape(WorldShape& out) const {
    const Transform* t = transform();
    glm::vec3 scale = glm::abs(t->lossyScale());
    int axis = direction_;
    // The two axes other than the capsule's own, wrapping round: for axis 1 these are 2 and 0, so
    // a scale of (1, 3, 2) gives 2.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    out.kind = ShapeKind::Capsule;
    out.center = t->TransformPoint(center_);
    out.rotation = t->rotation();
    out.axis = axis;
    out.radius = CheckedLength(radius_, "radius") * across;
    float height = CheckedLength(height_, "height") * scale[axis];
    // Half the distance between the two ball centres. Radius 0.5 and height 2 at scale 1 give 1 -
    // 0.5 = 0.5; a height of 0.8 would give -0.1 and is held at 0, leaving a ball.
    out.halfSegment = std::max(0.0f, height * 0.5f - out.radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    ReflectCollider(type);
    type.Property<glm::vec3>(
            "center", [](const CapsuleCollider& c) { return c.center(); },
            [](CapsuleCollider& c, const glm::vec3& v) { c.SetCenter(v); })
        .Property<float>(
            "radius", [](const CapsuleCollider& c) { return c.radius(); },
            [](CapsuleCollider& c, const float& v) { c.SetRadius(v); })
        .Property<float>(
            "height", [](const CapsuleCollider& c) { return c.height(); },
            [](CapsuleCollider& c, const float& v) { c.SetHeight(v); })
        .Property<int>(
            "direction", [](const CapsuleCollider& c) { return c.direction(); },
            [](CapsuleCollider& c, const int& v) { c.SetDirection(v); });
}

}  // namespace engine
