#pragma once
// Base of the shapes that ray casts and overlap queries find. A collider is
// seen by queries while it is enabled and its object is active; it follows its
// transform (parents' moves and scales included) without being told.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/physics/Aabb.h"

namespace engine {

class Physics;
class Rigidbody;
struct WorldShape;
struct ColliderProxy;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger is a volume rather than a surface; queries that ignore triggers skip it.
    bool isTrigger = false;

    // The rigid body on this object or the nearest ancestor that has one, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as it is placed now.
    Aabb bounds() const;

    // The shape in world space, from the transform as it is now.
    virtual void BuildWorldShape(WorldShape& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // A shape field changed: the next query places the shape again.
    void MarkShapeDirty();
    // A negative or non-finite size from content: logged once per collider, then used as 0.
    float CheckedLength(float value, const char* field) const;

    template <typename T>
    static void ReflectCollider(TypeBuilder<T>& type) {
        type.Field("isTrigger", &Collider::isTrigger);
    }

private:
    friend class Physics;
    Physics* physics_ = nullptr;
    ColliderProxy* proxy_ = nullptr;  // owned by physics_
    mutable bool reportedBadSize_ = false;
};

}  // namespace engine
