#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

// Bullet keeps the colliders in its broad phase (a bounding-volume tree), so a
// query only looks closely at the few whose boxes it touches; the close look
// is our own exact geometry (ShapeGeometry), which stays precise at the
// distances the aim ray reaches and counts a touch as an overlap.
struct BulletWorld {
    static btDefaultCollisionConstructionInfo SmallPools() {
        // Queries never make contact manifolds; the default pools would hold megabytes for nothing.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 16;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
        return info;
    }
    BulletWorld() {
        // Pairs of touching colliders are for a dynamics step we never take: do not look for them.
        broadphase.m_deferedcollide = true;
    }
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

// One enabled collider as the query world holds it.
struct ColliderProxy {
    Collider* collider = nullptr;
    // Kept here so the per-query change check touches as little memory as it can.
    const Transform* transform = nullptr;
    size_t index = 0;    // in Physics::proxies_
    uint64_t order = 0;  // when it was enabled: the order overlap results come in
    uint64_t syncedVersion = ~uint64_t{0};
    WorldShape shape;
    bool valid = false;  // the shape's placement is finite
    bool reportedInvalid = false;
    bool inWorld = false;
    // The box the broad phase holds: the shape's bounds grown by a margin, so a collider that moves a
    // little each frame (a swimming creature) is not taken out of the tree and put back every frame.
    Aabb fat;
    std::unique_ptr<btCollisionShape> btShape;
    WorldShape btShapeFor;  // the dimensions btShape was made with
    btCollisionObject object;
};

namespace {

// How far a collider's box in the broad phase reaches past its shape: a fixed part and a share of
// the shape's size. More slack re-files moving colliders less often and hands queries a few more
// candidates to look at closely.
constexpr float kBroadphaseMargin = 0.1f;
constexpr float kBroadphaseMarginShare = 0.5f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteShape(const WorldShape& s) {
    return Finite(s.center) && std::isfinite(s.rotation.x) && std::isfinite(s.rotation.y) &&
           std::isfinite(s.rotation.z) && std::isfinite(s.rotation.w) && Finite(s.halfExtents) &&
           std::isfinite(s.radius) && std::isfinite(s.halfSegment);
}

bool SameDimensions(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Box: {
            auto box =
                std::make_unique<btBoxShape>(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
            // Without a margin the box's bounds are its true extents, not rounded out.
            box->setMargin(0.0f);
            return box;
        }
        case ShapeKind::Capsule: {
            float length = 2.0f * s.halfSegment;
            if (s.axis == 0) {
                return std::make_unique<btCapsuleShapeX>(s.radius, length);
            }
            if (s.axis == 2) {
                return std::make_unique<btCapsuleShapeZ>(s.radius, length);
            }
            return std::make_unique<btCapsuleShape>(s.radius, length);
        }
    }
    return nullptr;
}

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Where a ray leaves a box (the broad phase's bounds), or false when it misses it.
bool RayExitsBox(const glm::vec3& o, const glm::vec3& d, const btVector3& lo, const btVector3& hi,
                 float& tExit) {
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                return false;
            }
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) {
            return false;
        }
    }
    tExit = tFar;
    return true;
}

struct RayVisitor : btBroadphaseRayCallback {
    RayVisitor(const glm::vec3& dir, float length) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }
    std::function<void(ColliderProxy&)> visit;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        visit(*static_cast<ColliderProxy*>(object->getUserPointer()));
        return true;
    }
};

struct BoxVisitor : btBroadphaseAabbCallback {
    std::function<void(ColliderProxy&)> visit;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        visit(*static_cast<ColliderProxy*>(object->getUserPointer()));
        return true;
    }
};

}  // namespace

Physics::Physics(World& world) : world_(world), bullet_(std::make_unique<BulletWorld>()) {
    world_.AddSystem(FramePhase::PhysicsSync, this);
}

Physics::~Physics() {
    world_.RemoveSystem(FramePhase::PhysicsSync, this);
    // The collision objects live in the proxies: take them out of Bullet's world before either goes.
    for (auto& proxy : proxies_) {
        if (proxy->inWorld) {
            bullet_->world.removeCollisionObject(&proxy->object);
        }
        proxy->collider->physics_ = nullptr;
        proxy->collider->proxy_ = nullptr;
    }
    proxies_.clear();
    for (Rigidbody* body : bodies_) {
        body->physics_ = nullptr;
    }
}

// --- membership --------------------------------------------------------------

void Physics::Register(Collider* collider) {
    if (collider->physics_ == this) {
        return;
    }
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = collider;
    proxy->transform = collider->transform();
    proxy->index = proxies_.size();
    proxy->order = nextOrder_++;
    proxy->object.setUserPointer(proxy.get());
    collider->physics_ = this;
    collider->proxy_ = proxy.get();
    collider->shapeDirty_ = true;
    SyncProxy(*proxy);
    proxies_.push_back(std::move(proxy));
}

void Physics::Unregister(Collider* collider) {
    ColliderProxy* proxy = collider->proxy_;
    collider->physics_ = nullptr;
    collider->proxy_ = nullptr;
    if (proxy == nullptr) {
        return;
    }
    if (proxy->inWorld) {
        bullet_->world.removeCollisionObject(&proxy->object);
    }
    size_t index = proxy->index;
    if (index + 1 != proxies_.size()) {
        std::swap(proxies_[index], proxies_.back());
        proxies_[index]->index = index;
    }
    proxies_.pop_back();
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

void Physics::SyncProxy(ColliderProxy& proxy) {
    Collider* collider = proxy.collider;
    collider->BuildWorldShape(proxy.shape);
    proxy.syncedVersion = proxy.transform->version();
    collider->shapeDirty_ = false;
    proxy.valid = FiniteShape(proxy.shape);
    if (!proxy.valid) {
        if (!proxy.reportedInvalid) {
            proxy.reportedInvalid = true;
            log::Error(
                "Collider on '{}': its placement is not a number (position, rotation or scale); queries "
                "skip it until it is",
                collider->path());
        }
        return;
    }
    proxy.reportedInvalid = false;
    if (!proxy.btShape || !SameDimensions(proxy.btShapeFor, proxy.shape)) {
        std::unique_ptr<btCollisionShape> shape = MakeBulletShape(proxy.shape);
        proxy.object.setCollisionShape(shape.get());
        proxy.btShape = std::move(shape);
        proxy.btShapeFor = proxy.shape;
    }
    const bool added = !proxy.inWorld;
    if (added) {
        // Bullet reads the placement only to box the object as it joins; the box is ours below.
        const glm::quat& q = proxy.shape.rotation;
        proxy.object.setWorldTransform(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(proxy.shape.center)));
        bullet_->world.addCollisionObject(&proxy.object);
        proxy.inWorld = true;
    }
    // Queries look closely at our own shapes; the broad phase only has to hold a box around each.
    const Aabb tight = ComputeAabb(proxy.shape);
    if (added || !proxy.fat.Contains(tight.min) || !proxy.fat.Contains(tight.max)) {
        const glm::vec3 e = tight.extents();
        const glm::vec3 margin(kBroadphaseMargin + kBroadphaseMarginShare * std::max({e.x, e.y, e.z}));
        proxy.fat = {tight.min - margin, tight.max + margin};
        bullet_->broadphase.setAabb(proxy.object.getBroadphaseHandle(), ToBullet(proxy.fat.min),
                                    ToBullet(proxy.fat.max), &bullet_->dispatcher);
    }
}

void Physics::SyncTransforms() {
    for (auto& proxy : proxies_) {
        if (proxy->collider->shapeDirty_ || proxy->transform->version() != proxy->syncedVersion) {
            SyncProxy(*proxy);
        }
    }
}

void Physics::RunPhase(World& world) {
    float dt = static_cast<float>(world.time().deltaTime);
    for (Rigidbody* body : bodies_) {
        body->Integrate(dt, gravity);
    }
    SyncTransforms();
    // Moving leaves loosen the tree; a little rebalancing each frame keeps queries fast.
    for (btDbvt& set : bullet_->broadphase.m_sets) {
        set.optimizeIncremental(1);
    }
}

// --- queries -------------------------------------------------------------------

bool Physics::Accepts(const ColliderProxy& proxy, int layerMask, QueryTriggers triggers) const {
    const Collider* c = proxy.collider;
    return proxy.valid && LayerMask::Contains(layerMask, c->gameObject()->layer()) &&
           !(triggers == QueryTriggers::Ignore && c->isTrigger);
}

void Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers, bool closestOnly, std::vector<RaycastHit>& out) {
    SyncTransforms();
    float length = glm::length(direction);
    if (!Finite(origin) || !(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f) ||
        proxies_.empty()) {
        return;
    }
    glm::vec3 dir = direction / length;
    // An endless ray is cut where it leaves everything there is to hit.
    btVector3 lo;
    btVector3 hi;
    bullet_->broadphase.getBroadphaseAabb(lo, hi);
    float tExit = 0.0f;
    if (!RayExitsBox(origin, dir, lo, hi, tExit)) {
        return;
    }
    float reach = std::min(maxDistance, tExit + 1.0f);

    struct Found {
        ColliderProxy* proxy;
        float distance;
        glm::vec3 normal;
    };
    std::vector<Found> found;
    RayVisitor visitor(dir, reach);
    visitor.visit = [&](ColliderProxy& proxy) {
        if (!Accepts(proxy, layerMask, triggers)) {
            return;
        }
        float limit = closestOnly && !found.empty() ? found.front().distance : maxDistance;
        float t = 0.0f;
        glm::vec3 n(0.0f);
        if (!IntersectRay(proxy.shape, origin, dir, limit, t, n)) {
            return;
        }
        if (!closestOnly) {
            found.push_back({&proxy, t, n});
        } else if (found.empty()) {
            found.push_back({&proxy, t, n});
        } else if (t < found.front().distance ||
                   (t == found.front().distance && proxy.order < found.front().proxy->order)) {
            found.front() = {&proxy, t, n};
        }
    };
    bullet_->broadphase.rayTest(ToBullet(origin), ToBullet(origin + dir * reach), visitor);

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
        hit.transform = body != nullptr ? body->transform() : c->transform();
        out.push_back(std::move(hit));
    }
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    CastRay(origin, direction, maxDistance, layerMask, triggers, true, hits);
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
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius) || proxies_.empty()) {
        return result;
    }
    std::vector<ColliderProxy*> found;
    BoxVisitor visitor;
    visitor.visit = [&](ColliderProxy& proxy) {
        if (Accepts(proxy, layerMask, triggers) && OverlapsSphere(proxy.shape, center, radius)) {
            found.push_back(&proxy);
        }
    };
    // A little slack so a shape that just touches the ball is still looked at.
    glm::vec3 reach(radius * (1.0f + 1e-5f) + 1e-4f);
    bullet_->broadphase.aabbTest(ToBullet(center - reach), ToBullet(center + reach), visitor);
    std::sort(found.begin(), found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; });
    result.reserve(found.size());
    for (ColliderProxy* proxy : found) {
        result.push_back(proxy->collider);
    }
    return result;
}

}  // namespace engine
