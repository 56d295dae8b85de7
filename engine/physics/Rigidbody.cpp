/*
 * Collects pushes on a body between physics steps and turns them into motion. The Add methods
 * convert what they are given into accelerations or velocity changes and sum them in four pending
 * vectors; Integrate spends and clears these, updates the velocities, then moves and turns the
 * transform. Torques pass through the inertia tensor, which is measured from the colliders unless
 * one was set. Numbers that are not finite are stopped at the Add methods and once more before the
 * transform is written.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// OnEnable hands Physics a raw `this`, so a body destroyed while physics_ is still set has to
// withdraw itself first.
Rigidbody::~Rigidbody() {
    if (physics_ != nullptr) {
        physics_->RemoveBody(this);
    }
}

void Rigidbody::OnEnable() {
    world().Service<Physics>().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (physics_ != nullptr) {
        physics_->RemoveBody(this);
    }
}

// The callers divide by this result, so zero, negative, infinite and NaN masses all become 1. The
// flag is never cleared, so each body logs the problem once; the `mass` field itself keeps its bad
// value.
float Rigidbody::CheckedMass() const {
    if (std::isfinite(mass) && mass > 0.0f) {
        return mass;
    }
    if (!reportedBadMass_) {
        reportedBadMass_ = true;
        log::Error("Rigidbody on '{}': mass {} must be above 0; using 1", path(), mass);
    }
    return 1.0f;
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return transform()->position();
}

glm::vec3 Rigidbody::inertiaTensor() const {
    if (inertiaSet_) {
        return inertia_;
    }
    // Extents of the colliders measured along the body's own axes.
    const Transform* t = transform();
    glm::quat toLocal = glm::inverse(t->rotation());
    glm::vec3 origin = t->position();
    glm::vec3 lo(0.0f);
    glm::vec3 hi(0.0f);
    bool any = false;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) {
        Aabb b = c->bounds();
        // The three bits of `corner` choose max or min on x, y and z: corner 5 (binary 101) is
        // max.x, min.y, max.z.
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                        (corner & 4) ? b.max.z : b.min.z);
            glm::vec3 local = toLocal * (p - origin);
            // The first corner replaces the zero start values; otherwise colliders lying away from
            // the origin would have their box stretched to include it.
            lo = any ? glm::min(lo, local) : local;
            hi = any ? glm::max(hi, local) : local;
            any = true;
        }
    }
    glm::vec3 size = any ? hi - lo : glm::vec3(1.0f);
    float m = CheckedMass();
    // Solid box formula, m / 12 times the sum of the squares of the two other sides. A 2 x 1 x 1
    // box of mass 12 gives (2, 5, 5), so it turns most easily about its long axis.
    glm::vec3 inertia(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                      size.x * size.x + size.y * size.y);
    inertia *= m / 12.0f;
    // A flat or point-like body would otherwise spin without bound about its thin axis.
    return glm::max(inertia, glm::vec3(m * 1e-3f));
}

// Each component must be above 0 because ApplyInverseInertia divides by it. A refused tensor also
// drops one set earlier, so inertiaTensor goes back to measuring the colliders.
void Rigidbody::SetInertiaTensor(const glm::vec3& inertia) {
    if (!Finite(inertia) || inertia.x <= 0.0f || inertia.y <= 0.0f || inertia.z <= 0.0f) {
        log::Error(
            "Rigidbody on '{}': inertia ({}, {}, {}) must be above 0 on every axis; keeping the computed one",
            path(), inertia.x, inertia.y, inertia.z);
        inertiaSet_ = false;
        return;
    }
    inertia_ = inertia;
    inertiaSet_ = true;
}

// The tensor is diagonal only in the body's own axes, so the torque is rotated into them, divided
// per axis and rotated back to world space.
glm::vec3 Rigidbody::ApplyInverseInertia(const glm::vec3& torque) const {
    glm::quat r = transform()->rotation();
    glm::vec3 local = glm::inverse(r) * torque;
    return r * (local / inertiaTensor());
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        log::Error("Rigidbody on '{}': ignored a force that is not a number", path());
        return;
    }
    // With mass 2, a Force of 10 adds 5 to acceleration_, which a step of 0.02 s turns into 0.1 of
    // velocity; an Impulse of 10 adds 5 of velocity whatever the step length.
    switch (mode) {
        case ForceMode::Force:
            acceleration_ += force / CheckedMass();
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocityChange_ += force / CheckedMass();
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        log::Error("Rigidbody on '{}': ignored a torque that is not a number", path());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            angularAcceleration_ += ApplyInverseInertia(torque);
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocityChange_ += ApplyInverseInertia(torque);
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    // Both inputs are checked before either push is added, so a bad point cannot leave the body
    // pushed but not turned.
    if (!Finite(force) || !Finite(position)) {
        log::Error("Rigidbody on '{}': ignored a force or point that is not a number", path());
        return;
    }
    AddForce(force, mode);
    // Arm cross force: pushing (0, 10, 0) at a point 1 unit along +x gives (0, 0, 10), a turn
    // about +z. A push through the centre gives no torque.
    glm::vec3 torque = glm::cross(position - worldCenterOfMass(), force);
    // The mass-free modes turn by the same arm, as if the mass were 1.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // A computed tensor is proportional to mass, so this factor cancels in ApplyInverseInertia
        // and heavy and light bodies of one size turn alike.
        torque *= CheckedMass();
        mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
    }
    AddTorque(torque, mode);
}

void Rigidbody::Integrate(float dt, const glm::vec3& gravity) {
    // Pushes are dropped rather than kept, so they do not all burst out when the body stops being
    // kinematic.
    if (isKinematic) {
        acceleration_ = velocityChange_ = angularAcceleration_ = angularVelocityChange_ = glm::vec3(0.0f);
        return;
    }
    if (!(dt > 0.0f)) {
        // Paused: pending pushes wait for time to run again.
        return;
    }
    glm::vec3 a = acceleration_;
    if (useGravity) {
        a += gravity * (1.0f - buoyancy);
    }
    // Velocity is updated before position, so the move below already uses this step's pushes.
    velocity += velocityChange_ + a * dt;
    // Dividing keeps the factor between 0 and 1 for long steps: drag 4 with dt 0.5 gives 1/3,
    // where 1 - drag * dt would give -1 and reverse the motion. Negative drag counts as 0.
    velocity *= 1.0f / (1.0f + std::max(0.0f, drag) * dt);
    angularVelocity += angularVelocityChange_ + angularAcceleration_ * dt;
    angularVelocity *= 1.0f / (1.0f + std::max(0.0f, angularDrag) * dt);
    acceleration_ = velocityChange_ = angularAcceleration_ = angularVelocityChange_ = glm::vec3(0.0f);

    if (!Finite(velocity) || !Finite(angularVelocity)) {
        log::Error("Rigidbody on '{}': velocity became not a number; the body is stopped", path());
        velocity = angularVelocity = glm::vec3(0.0f);
        return;
    }
    float spin = glm::length(angularVelocity);
    // A negative maxAngularVelocity turns the cap off. Scaling the whole vector keeps the axis:
    // spin 14 under a cap of 7 is halved.
    if (maxAngularVelocity >= 0.0f && spin > maxAngularVelocity) {
        angularVelocity *= maxAngularVelocity / spin;
        spin = maxAngularVelocity;
    }

    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
    // Also guards the division by spin, which is 0 for a body at rest.
    if (spin > 0.0f) {
        glm::quat turn = glm::angleAxis(spin * dt, angularVelocity / spin);
        // The turn multiplies from the left because angularVelocity is in world axes; normalizing
        // stops rounding errors from building up over many steps.
        t->SetRotation(glm::normalize(turn * t->rotation()));
    }
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("buoyancy", &Rigidbody::buoyancy)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

}  // namespace engine
