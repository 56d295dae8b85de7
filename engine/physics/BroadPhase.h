#pragma once
// The enabled colliders as the queries find them: grouped by the hierarchy they move with, one box
// per group in a bounding-volume tree, and each collider's exact shape placed only when a query
// reaches its group. Internal to the physics module (Physics owns one); game code uses Physics.
//
// A swimming creature is one box placed from its root's matrix each frame it moves: its head,
// body and tail colliders are looked at only when a ray or a ball comes near. The box stays right
// because the module watches every transform between a collider and its group's root: a change
// there (a moved or re-parented part, a resized collider) measures the group again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ShapeGeometry.h"

struct btDbvt;
struct btDbvtNode;

namespace engine {

class Collider;
struct ColliderGroup;
struct TransformWatchEntry;

// One enabled collider.
struct ColliderProxy {
    Collider* collider = nullptr;
    ColliderGroup* group = nullptr;
    size_t index = 0;    // in BroadPhase's list
    uint64_t order = 0;  // when it was enabled: the order overlap results come in
    // Watches on the collider's transform and its ancestors below the group's root, nearest first.
    std::vector<TransformWatchEntry*> chain;
    WorldShape shape;  // current while placedStamp matches the group's stamp
    uint64_t placedStamp = ~uint64_t{0};
    bool valid = false;  // the shape's placement is finite
    bool reportedInvalid = false;
};

class BroadPhase {
public:
    BroadPhase();
    ~BroadPhase();
    BroadPhase(const BroadPhase&) = delete;
    BroadPhase& operator=(const BroadPhase&) = delete;

    ColliderProxy* Add(Collider* collider, uint64_t order);
    void Remove(ColliderProxy* proxy);
    // A shape field (size, radius, centre, axis) changed.
    void ShapeChanged(ColliderProxy* proxy);

    // Places the box of every group that moved or changed since the last call.
    void Sync();
    // Moving boxes loosen the tree; a little rebalancing each frame keeps queries quick.
    void Rebalance();

    // Groups whose box the ray (unit direction) enters within `limit`, nearest box first. The
    // visitor may shorten `limit` (the closest hit so far): boxes beyond it are not visited.
    void VisitRay(const glm::vec3& origin, const glm::vec3& direction, float& limit,
                  const std::function<void(ColliderGroup&)>& visit);
    // Groups whose box shares a point with `box`.
    void VisitBox(const Aabb& box, const std::function<void(ColliderGroup&)>& visit);

    // The collider's shape where it is now; false when its placement is not a number (logged once).
    bool Place(ColliderProxy& proxy);

    size_t size() const { return proxies_.size(); }
    size_t groupCount() const { return groups_.size(); }
    const std::vector<std::unique_ptr<ColliderProxy>>& proxies() const { return proxies_; }

private:
    friend struct TransformWatchEntry;
    TransformWatchEntry* WatchFor(const Transform* transform);
    void ReleaseIfUnused(TransformWatchEntry* entry);
    void Forget(TransformWatchEntry* entry);
    void Join(ColliderProxy* proxy);
    void Unwatch(ColliderProxy* proxy);
    void Leave(ColliderProxy* proxy);
    ColliderGroup* NewGroup(const Transform* root, TransformWatchEntry* rootWatch);
    void DeleteGroup(ColliderGroup* group);
    void MarkMoved(ColliderGroup* group);
    void MarkChanged(ColliderGroup* group);
    bool StillBelowRoot(const ColliderProxy& proxy, const ColliderGroup& group) const;
    void PlaceGroup(ColliderGroup& group);
    void Measure(ColliderGroup& group, const glm::mat4& rootMatrix);
    void FileBox(ColliderGroup& group, const Aabb& tight);

    std::unique_ptr<btDbvt> tree_;
    std::vector<std::unique_ptr<ColliderProxy>> proxies_;
    std::vector<std::unique_ptr<ColliderGroup>> groups_;
    // Groups to place at the next Sync; an entry is null once its group is gone.
    std::vector<ColliderGroup*> dirty_;
    std::vector<TransformWatchEntry*> watches_;
    // Colliders whose part was moved out from under their group's root: filed again at the next Sync.
    std::vector<ColliderProxy*> strays_;
    std::vector<std::pair<const btDbvtNode*, float>> stack_;  // scratch of the tree walks
    // Placements are numbered across all groups, so a collider filed in another group never takes
    // that group's number for its own.
    uint64_t lastStamp_ = 0;
};

// The colliders of one hierarchy: those on `root` and on its descendants.
struct ColliderGroup {
    const Transform* root = nullptr;  // null once destroyed (its members are then filed again)
    TransformWatchEntry* rootWatch = nullptr;
    std::vector<ColliderProxy*> members;
    size_t index = 0;          // in BroadPhase's list
    ptrdiff_t dirtySlot = -1;  // in BroadPhase's dirty list, or -1
    bool changed = true;       // a member joined, left, moved against the root or changed its shape
    // Renumbered on every placement: a member's shape is placed again when a query reaches it.
    uint64_t stamp = 0;
    // The members' bounds as measured, relative to the root's world position then (`rootAt`), and
    // the root's linear part then: while the root only turns and moves, the bounds turn with it.
    bool measured = false;
    Aabb bounds;
    glm::vec3 rootAt{0.0f};
    glm::mat3 rootLinearInverse{1.0f};
    glm::mat3 rootMetric{1.0f};  // the root's linear part, transposed times itself
    bool valid = false;          // the box is finite: queries look at the group
    Aabb fat;                    // the box the tree holds, with slack for small moves
    btDbvtNode* leaf = nullptr;
};

}  // namespace engine
