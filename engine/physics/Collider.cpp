/*
 * Ties a collider's life to the world's Physics service: enabling registers it, disabling or
 * destroying takes it out, and shape edits are passed on in between. The physics_ pointer is the
 * record of being registered, and Physics sets and clears it.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

Collider::~Collider() {
    // Objects freed without life-cycle calls (templates, world teardown) still leave the query world.
    if (physics_ != nullptr) {
        physics_->Unregister(this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody>(true);
}

Aabb Collider::bounds() const {
    WorldShape shape;
    BuildWorldShape(shape);
    return ComputeAabb(shape);
}

void Collider::OnEnable() {
    world().Service<Physics>().Register(this);
}

void Collider::OnDisable() {
    // Null when Physics was destroyed first, since its destructor clears this pointer in each
    // collider it still holds.
    if (physics_ != nullptr) {
        physics_->Unregister(this);
    }
}

void Collider::MarkShapeDirty() {
    if (physics_ != nullptr && proxy_ != nullptr) {
        physics_->ShapeChanged(proxy_);
    }
}

float Collider::CheckedLength(float value, const char* field) const {
    if (std::isfinite(value) && value >= 0.0f) {
        return value;
    }
    // One flag serves all fields of the collider: after a bad radius is logged, a bad height is
    // silently used as 0.
    if (!reportedBadSize_) {
        reportedBadSize_ = true;
        log::Error("{} on '{}': {} {} is not a usable size (it must be a number, 0 or more); using 0",
                   ShortTypeName(typeid(*this)), path(), field, value);
    }
    return 0.0f;
}

}  // namespace engine
