#pragma once
// What a ray cast found: where, which way the surface faces, how far along
// the ray, and what was hit. The handles read empty once the target is gone,
// so a hit kept over frames (a bullet in flight) can tell.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    // Unit surface normal at `point`, facing the ray's origin side.
    glm::vec3 normal{0.0f};
    // World units from the ray's origin to `point`.
    float distance = 0.0f;
    Ref<Collider> collider;
    // The rigid body the hit collider belongs to, if any.
    Ref<Rigidbody> rigidbody;
    // The rigid body's transform when the collider has one, else the collider's own.
    Ref<Transform> transform;
};

}  // namespace engine
