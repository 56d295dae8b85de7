#pragma once
// A simple moving body for objects that fall, sink or float (a dead creature
// drifting down): forces, gravity with buoyancy, drag and spin, integrated
// once a frame in the physics phase with scaled time. Bodies do not collide.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Physics;

enum class ForceMode {
    Force,           // newtons, spread over the step: dv = F / mass * dt
    Acceleration,    // dv = a * dt, whatever the mass
    Impulse,         // newton-seconds, at once: dv = J / mass
    VelocityChange,  // dv = v, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;  // kilograms; must be above 0
    // Linear and angular damping per second: v *= 1 / (1 + drag * dt).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Fraction of gravity that the water pushes back up: 0 sinks as in air,
    // 1 floats in place, above 1 rises.
    float buoyancy = 0.0f;
    // Moved only by its transform: forces and gravity are ignored.
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};         // world units per second
    glm::vec3 angularVelocity{0.0f};  // radians per second, world axes
    // Spin is capped here, so a strong push at an edge turns a body but does not blur it.
    float maxAngularVelocity = 7.0f;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes the body and turns it about its centre of mass.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The centre of mass in world space: the object's position.
    glm::vec3 worldCenterOfMass() const;
    // Diagonal inertia in the body's own axes, from the bounds of its
    // colliders (a 1-unit box when it has none), unless set.
    glm::vec3 inertiaTensor() const;
    void SetInertiaTensor(const glm::vec3& inertia);

    // One step of `dt` seconds with the given gravity (called by Physics).
    void Integrate(float dt, const glm::vec3& gravity);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& type);

private:
    friend class Physics;
    float CheckedMass() const;
    // World-space torque (or angular impulse) turned into angular acceleration (or velocity change).
    glm::vec3 ApplyInverseInertia(const glm::vec3& torque) const;

    Physics* physics_ = nullptr;
    // Pending pushes, already divided by mass (or inertia) when they were added:
    // accelerations act over the next step, velocity changes at its start.
    glm::vec3 acceleration_{0.0f};
    glm::vec3 velocityChange_{0.0f};
    glm::vec3 angularAcceleration_{0.0f};
    glm::vec3 angularVelocityChange_{0.0f};
    glm::vec3 inertia_{0.0f};
    bool inertiaSet_ = false;
    mutable bool reportedBadMass_ = false;
};

}  // namespace engine
