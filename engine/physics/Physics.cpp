/*
 * Answers ray and sphere queries over the enabled colliders and steps the rigid bodies once a
 * frame. Colliders and bodies enrol themselves through the private register calls; the broad phase
 * owns the collider proxies, while bodies are held as plain pointers. A query first syncs the
 * boxes, then lets the broad phase offer groups, filters their members by layer and trigger,
 * places the survivors and tests their exact shapes. Results are sorted before they are returned,
 * so the order in which groups are visited does not show.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

// The broad phase holds a box per group of colliders; a query looks closely only at the colliders
// of the boxes it reaches, with our own exact geometry (ShapeGeometry), which stays precise at the
// distances the aim ray reaches and counts a touch as an overlap.

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Physics::Physics(World& world) : world_(world), broad_(std::make_unique<BroadPhase>()) {
    world_.AddSystem(FramePhase::PhysicsSync, this);
}

Physics::~Physics() {
    world_.RemoveSystem(FramePhase::PhysicsSync, this);
    // Colliders and bodies may outlive this service. Their back pointers are cleared so that their
    // own later clean-up does not call into it, and the proxies must be walked before broad_ is
    // reset because it owns them.
    for (const auto& proxy : broad_->proxies()) {
        proxy->collider->physics_ = nullptr;
        proxy->collider->proxy_ = nullptr;
    }
    broad_.reset();
    for (Rigidbody* body : bodies_) {
        body->physics_ = nullptr;
    }
}

size_t Physics::colliderCount() const {
    return broad_->size();
}

// --- membership --------------------------------------------------------------

void Physics::Register(Collider* collider) {
    if (collider->physics_ == this) {
        return;
    }
    // The counter only grows, so a collider that is disabled and enabled again gets a new number
    // and moves to the end of overlap results.
    collider->proxy_ = broad_->Add(collider, nextOrder_++);
    collider->physics_ = this;
}

void Physics::Unregister(Collider* collider) {
    // Copied first because the collider's fields are cleared before the proxy is removed.
    ColliderProxy* proxy = collider->proxy_;
    collider->physics_ = nullptr;
    collider->proxy_ = nullptr;
    if (proxy != nullptr) {
        broad_->Remove(proxy);
    }
}

void Physics::ShapeChanged(ColliderProxy* proxy) {
    broad_->ShapeChanged(proxy);
}

void Physics::AddBody(Rigidbody* body) {
    if (body->physics_ == this) {
        return;
    }
    body->physics_ = this;
    bodies_.push_back(body);
}

void Physics::RemoveBody(Rigidbody* body) {
    body->physics_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

// --- keeping up with the transforms ---------------------------------------------

void Physics::SyncTransforms() {
    broad_->Sync();
}

void Physics::RunPhase(World& world) {
    float dt = static_cast<float>(world.time().deltaTime);
    // Bodies move before the sync, so the boxes are placed once from this frame's final body
    // positions.
    for (Rigidbody* body : bodies_) {
        body->Integrate(dt, gravity);
    }
    SyncTransforms();
    broad_->Rebalance();
}

// --- queries -------------------------------------------------------------------

bool Physics::Accepts(const ColliderProxy& proxy, int layerMask, QueryTriggers triggers) const {
    const Collider* c = proxy.collider;
    return LayerMask::Contains(layerMask, c->gameObject()->layer()) &&
           !(triggers == QueryTriggers::Ignore && c->isTrigger);
}

void Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers, bool closestOnly, std::vector<RaycastHit>& out) {
    SyncTransforms();
    float length = glm::length(direction);
    // The negated comparisons also refuse NaN, which fails every comparison. An infinite
    // maxDistance passes, being the default.
    if (!Finite(origin) || !(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) {
        return;
    }
    // With a unit direction, distances along the ray are world units: (0, 0, 4) has length 4 and
    // becomes (0, 0, 1).
    glm::vec3 dir = direction / length;

    struct Found {
        ColliderProxy* proxy;
        float distance;
        glm::vec3 normal;
    };
    std::vector<Found> found;
    // The closest ray stops looking past the nearest hit so far: boxes further on are not opened.
    float limit = maxDistance;
    broad_->VisitRay(origin, dir, limit, [&](ColliderGroup& group) {
        for (ColliderProxy* proxy : group.members) {
            // The layer and trigger test comes first, so shapes that the query would ignore are
            // not placed.
            if (!Accepts(*proxy, layerMask, triggers) || !broad_->Place(*proxy)) {
                continue;
            }
            float t = 0.0f;
            glm::vec3 n(0.0f);
            if (!IntersectRay(proxy->shape, origin, dir, limit, t, n)) {
                continue;
            }
            if (!closestOnly) {
                found.push_back({proxy, t, n});
            } else if (found.empty()) {
                // For a closest query the list never grows beyond this one entry; later hits
                // overwrite it.
                found.push_back({proxy, t, n});
            } else if (t < found.front().distance ||
                       (t == found.front().distance && proxy->order < found.front().proxy->order)) {
                // Reached by a nearer hit, or by an equal distance with a lower order: with a hit
                // at 5 from order 7 held, one at 5 from order 3 takes its place.
                found.front() = {proxy, t, n};
            }
            if (closestOnly) {
                limit = found.front().distance;
            }
        }
    });

    // Equal distances fall back to enabling order, which is unique per proxy, so the sorted result
    // is fully determined.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.proxy->order < b.proxy->order;
    });
    for (const Found& f : found) {
        RaycastHit hit;
        hit.point = origin + dir * f.distance;
        hit.normal = f.normal;
        hit.distance = f.distance;
        Collider* c = f.proxy->collider;
        hit.collider = c;
        Rigidbody* body = c->attachedRigidbody();
        hit.rigidbody = body;
        // A collider that belongs to a rigid body reports the body's transform, which may be an
        // ancestor's; hit.collider still tells which part was struck.
        hit.transform = body != nullptr ? body->transform() : c->transform();
        out.push_back(std::move(hit));
    }
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    CastRay(origin, direction, maxDistance, layerMask, triggers, true, hits);
    // A miss resets the caller's hit to a default one, so nothing from an earlier query remains.
    // Moving the front element out does not change the vector's size, so the test below still
    // holds.
    hit = hits.empty() ? RaycastHit{} : std::move(hits.front());
    return !hits.empty();
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    CastRay(origin, direction, maxDistance, layerMask, triggers, false, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
    SyncTransforms();
    std::vector<Collider*> result;
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        return result;
    }
    std::vector<ColliderProxy*> found;
    // A little slack so a shape that just touches the ball is still looked at.
    const glm::vec3 reach(radius * (1.0f + 1e-5f) + 1e-4f);
    broad_->VisitBox({center - reach, center + reach}, [&](ColliderGroup& group) {
        for (ColliderProxy* proxy : group.members) {
            if (Accepts(*proxy, layerMask, triggers) && broad_->Place(*proxy) &&
                OverlapsSphere(proxy->shape, center, radius)) {
                found.push_back(proxy);
            }
        }
    });
    // Groups arrive in tree order, so the promised enabling order has to be restored here.
    std::sort(found.begin(), found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; });
    result.reserve(found.size());
    for (ColliderProxy* proxy : found) {
        result.push_back(proxy->collider);
    }
    return result;
}

}  // namespace engine
