#pragma once
// Makes the physics components known to prefab and scene documents.

#include "engine/core/Registry.h"

namespace engine {

// SphereCollider, BoxCollider, CapsuleCollider and Rigidbody, with their fields.
void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace engine
