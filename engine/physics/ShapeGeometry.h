#pragma once
// The exact geometry behind the queries: a collider's shape placed in world
// space, its bounds, and the ray and sphere tests. Internal to the physics
// module (colliders fill a WorldShape, Physics tests it); game code uses
// Collider and Physics instead.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Aabb.h"

namespace engine {

enum class ShapeKind { Sphere, Box, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;          // sphere, capsule
    float halfSegment = 0.0f;     // capsule: half the distance between its two cap centres
    int axis = 1;                 // capsule: local axis 0, 1 or 2 (x, y, z)

    // Capsule: the two cap centres in world space.
    glm::vec3 SegmentStart() const;
    glm::vec3 SegmentEnd() const;
};

Aabb ComputeAabb(const WorldShape& shape);

// First crossing of the surface by the ray origin + t * direction (direction
// of unit length) with 0 <= t <= maxDistance. A ray that starts inside the
// shape finds nothing, so a camera inside a volume still sees past it.
bool IntersectRay(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal);

// Whether the shape and the ball (center, radius) share a point; touching counts.
bool OverlapsSphere(const WorldShape& shape, const glm::vec3& center, float radius);

}  // namespace engine
