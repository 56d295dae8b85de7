/*
 * Registers each physics component type under a string name, the key that prefab and scene
 * documents use, so renaming one breaks documents already saved.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<Rigidbody>("Rigidbody");
}

}  // namespace engine
