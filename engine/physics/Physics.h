#pragma once
// The world's collision queries (ray casts and sphere overlaps against every
// enabled collider) and the stepping of its rigid bodies. A world service:
// world.Service<Physics>() makes it on first use, and it runs in the
// physics-sync phase of every frame from then on.

#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
struct ColliderProxy;
class BroadPhase;

// Whether queries see trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// Anything with an `origin` and a `direction`: a camera's ray through a screen point.
template <typename R>
concept RayLike = requires(const R& r) {
    glm::vec3(r.origin);
    glm::vec3(r.direction);
};

class Physics : public IFrameSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // World units per second squared; rigid bodies with useGravity fall by it.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // The closest collider along the ray within maxDistance on the mask's
    // layers. The direction need not be of unit length; a zero or
    // non-finite one finds nothing. Colliders that contain the origin are not seen.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                 int layerMask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    // The same for a ray value (a camera's ScreenPointToRay).
    template <RayLike R>
    bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(glm::vec3(ray.origin), glm::vec3(ray.direction), hit, maxDistance, layerMask,
                       triggers);
    }
    // Every collider the ray crosses (one hit each, where it enters), nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity,
                                       int layerMask = LayerMask::kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    template <RayLike R>
    std::vector<RaycastHit> RaycastAll(const R& ray, float maxDistance = kInfinity,
                                       int layerMask = LayerMask::kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) {
        return RaycastAll(glm::vec3(ray.origin), glm::vec3(ray.direction), maxDistance, layerMask, triggers);
    }
    // Colliders whose shape shares a point with the ball (touching counts), in
    // the order they were enabled. The pointers are good until the next
    // destroy phase; keep a Ref to hold one longer. Pass LayerMask::kAllLayers
    // to include "Ignore Raycast".
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         int layerMask = LayerMask::kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    // Brings the broad phase's box of every collider whose transform or shape changed up to date.
    // Queries do this themselves; the frame does it after moving the bodies.
    void SyncTransforms();

    // The physics-sync phase: steps the rigid bodies by the frame's scaled time, then syncs.
    void RunPhase(World& world) override;

    size_t colliderCount() const;
    size_t bodyCount() const { return bodies_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void ShapeChanged(ColliderProxy* proxy);
    bool Accepts(const ColliderProxy& proxy, int layerMask, QueryTriggers triggers) const;
    // Every accepted collider the ray enters within maxDistance; `closestOnly` keeps the nearest.
    void CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 QueryTriggers triggers, bool closestOnly, std::vector<RaycastHit>& out);

    World& world_;
    std::unique_ptr<BroadPhase> broad_;
    std::vector<Rigidbody*> bodies_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
