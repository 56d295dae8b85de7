#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace engine {

// A watch on one transform: which colliders have it on their way up to their group's root, and
// which groups it is the root of. Owned by the BroadPhase; gone when unused or when its transform is.
struct TransformWatchEntry final : TransformWatch {
    BroadPhase* broad = nullptr;
    const Transform* transform = nullptr;
    size_t index = 0;  // in BroadPhase::watches_
    std::vector<ColliderProxy*> chainUsers;
    std::vector<ColliderGroup*> rootOf;

    void OnTransformMoved(const Transform& /*transform*/, bool own) override {
        if (own) {
            for (ColliderProxy* user : chainUsers) {
                if (user->group != nullptr) {
                    broad->MarkChanged(user->group);
                }
            }
        }
        for (ColliderGroup* group : rootOf) {
            broad->MarkMoved(group);
        }
    }
    void OnTransformGone(const Transform& /*transform*/) override { broad->Forget(this); }
    // A root hears every move of itself and its ancestors; a part in between only its own.
    void Refresh() { hearsInheritedMoves = !rootOf.empty(); }
};

namespace {

// Colliders of one hierarchy share a box up to this many; more start a box of their own, so a
// hierarchy with many colliders (a reef under one collider) does not make one huge box.
constexpr size_t kMaxGroupMembers = 8;

// How far a group's box in the tree reaches past its members: a fixed part and a share of its
// size. More slack re-files moving groups less often and hands queries a few more to look at.
constexpr float kMargin = 0.1f;
constexpr float kMarginShare = 0.5f;

// Two placements of a root whose linear parts agree up to a turn (the same scale and shear).
constexpr float kMetricTolerance = 1e-4f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteShape(const WorldShape& s) {
    return Finite(s.center) && std::isfinite(s.rotation.x) && std::isfinite(s.rotation.y) &&
           std::isfinite(s.rotation.z) && std::isfinite(s.rotation.w) && Finite(s.halfExtents) &&
           std::isfinite(s.radius) && std::isfinite(s.halfSegment);
}

bool SameMetric(const glm::mat3& a, const glm::mat3& b) {
    const float scale = std::max({1e-12f, std::abs(b[0][0]), std::abs(b[1][1]), std::abs(b[2][2])});
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            if (!(std::abs(a[c][r] - b[c][r]) <= kMetricTolerance * scale)) {
                return false;
            }
        }
    }
    return true;
}

bool FiniteMatrix(const glm::mat3& m) {
    return Finite(m[0]) && Finite(m[1]) && Finite(m[2]);
}

// The highest of the transform and its ancestors that carries a collider: the creature's root for
// its head and fins, the collider's own object for a rock under a plain folder.
const Transform* GroupRoot(const Transform* transform) {
    const Transform* root = transform;
    for (const Transform* a = transform->parent(); a != nullptr; a = a->parent()) {
        if (a->gameObject()->GetComponent<Collider>() != nullptr) {
            root = a;
        }
    }
    return root;
}

// Takes the item at `index` out by swapping the last one into its place, which learns its new index.
template <typename T>
void SwapRemove(std::vector<T>& list, size_t index) {
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

template <typename T>
void EraseOne(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) {
        list.erase(it);
    }
}

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Where the ray enters the box within [0, limit], or false when it misses it there.
struct RaySlabs {
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 inverse;

    bool Enter(const btDbvtVolume& box, float limit, float& tEnter) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        float tNear = 0.0f;
        float tFar = limit;
        for (int i = 0; i < 3; ++i) {
            if (direction[i] == 0.0f) {
                if (origin[i] < lo[i] || origin[i] > hi[i]) {
                    return false;
                }
                continue;
            }
            float t1 = (lo[i] - origin[i]) * inverse[i];
            float t2 = (hi[i] - origin[i]) * inverse[i];
            if (t1 > t2) {
                std::swap(t1, t2);
            }
            tNear = std::max(tNear, t1);
            tFar = std::min(tFar, t2);
            if (tNear > tFar) {
                return false;
            }
        }
        tEnter = tNear;
        return true;
    }
};

// A leaf hands its group to the visitor, unless the group's placement is not a number.
bool VisitedLeaf(const btDbvtNode* node, const std::function<void(ColliderGroup&)>& visit) {
    if (!node->isleaf()) {
        return false;
    }
    auto* group = static_cast<ColliderGroup*>(node->data);
    if (group->valid) {
        visit(*group);
    }
    return true;
}

bool Overlaps(const btDbvtVolume& v, const Aabb& box) {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    return lo.x() <= box.max.x && lo.y() <= box.max.y && lo.z() <= box.max.z && box.min.x <= hi.x() &&
           box.min.y <= hi.y() && box.min.z <= hi.z();
}

}  // namespace

BroadPhase::BroadPhase() : tree_(std::make_unique<btDbvt>()) {}

BroadPhase::~BroadPhase() {
    for (TransformWatchEntry* entry : watches_) {
        entry->transform->SetWatch(nullptr);
        delete entry;
    }
}

// --- membership ------------------------------------------------------------------

ColliderProxy* BroadPhase::Add(Collider* collider, uint64_t order) {
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy* proxy = owned.get();
    proxy->collider = collider;
    proxy->order = order;
    proxy->index = proxies_.size();
    proxies_.push_back(std::move(owned));
    Join(proxy);
    return proxy;
}

void BroadPhase::Remove(ColliderProxy* proxy) {
    if (proxy->group != nullptr) {
        Leave(proxy);
    }
    EraseOne(strays_, proxy);
    SwapRemove(proxies_, proxy->index);
}

void BroadPhase::ShapeChanged(ColliderProxy* proxy) {
    if (proxy->group != nullptr) {
        MarkChanged(proxy->group);
    }
}

TransformWatchEntry* BroadPhase::WatchFor(const Transform* transform) {
    if (auto* entry = static_cast<TransformWatchEntry*>(transform->watch())) {
        return entry;
    }
    auto* entry = new TransformWatchEntry();
    entry->broad = this;
    entry->transform = transform;
    entry->index = watches_.size();
    watches_.push_back(entry);
    transform->SetWatch(entry);
    return entry;
}

void BroadPhase::ReleaseIfUnused(TransformWatchEntry* entry) {
    if (!entry->chainUsers.empty() || !entry->rootOf.empty()) {
        return;
    }
    entry->transform->SetWatch(nullptr);
    SwapRemove(watches_, entry->index);
    delete entry;
}

void BroadPhase::Forget(TransformWatchEntry* entry) {
    // The transform is going: nobody may reach it through this entry again.
    for (ColliderProxy* user : entry->chainUsers) {
        EraseOne(user->chain, entry);
        if (user->group != nullptr) {
            MarkChanged(user->group);
        }
    }
    entry->chainUsers.clear();
    for (ColliderGroup* group : entry->rootOf) {
        group->root = nullptr;
        group->rootWatch = nullptr;
        MarkChanged(group);
    }
    entry->rootOf.clear();
    ReleaseIfUnused(entry);
}

void BroadPhase::Join(ColliderProxy* proxy) {
    const Transform* transform = proxy->collider->transform();
    const Transform* root = GroupRoot(transform);
    TransformWatchEntry* rootWatch = WatchFor(root);
    ColliderGroup* group = nullptr;
    for (ColliderGroup* candidate : rootWatch->rootOf) {
        if (candidate->members.size() < kMaxGroupMembers) {
            group = candidate;
            break;
        }
    }
    if (group == nullptr) {
        group = NewGroup(root, rootWatch);
    }
    proxy->group = group;
    group->members.push_back(proxy);
    for (const Transform* a = transform; a != root; a = a->parent()) {
        TransformWatchEntry* entry = WatchFor(a);
        entry->chainUsers.push_back(proxy);
        proxy->chain.push_back(entry);
    }
    MarkChanged(group);
}

void BroadPhase::Unwatch(ColliderProxy* proxy) {
    for (TransformWatchEntry* entry : proxy->chain) {
        EraseOne(entry->chainUsers, proxy);
        ReleaseIfUnused(entry);
    }
    proxy->chain.clear();
}

void BroadPhase::Leave(ColliderProxy* proxy) {
    Unwatch(proxy);
    ColliderGroup* group = proxy->group;
    proxy->group = nullptr;
    EraseOne(group->members, proxy);
    if (group->members.empty()) {
        DeleteGroup(group);
    } else {
        MarkChanged(group);
    }
}

ColliderGroup* BroadPhase::NewGroup(const Transform* root, TransformWatchEntry* rootWatch) {
    auto owned = std::make_unique<ColliderGroup>();
    ColliderGroup* group = owned.get();
    group->root = root;
    group->rootWatch = rootWatch;
    group->index = groups_.size();
    rootWatch->rootOf.push_back(group);
    rootWatch->Refresh();
    groups_.push_back(std::move(owned));
    return group;
}

void BroadPhase::DeleteGroup(ColliderGroup* group) {
    if (group->leaf != nullptr) {
        tree_->remove(group->leaf);
    }
    if (group->dirtySlot >= 0) {
        dirty_[static_cast<size_t>(group->dirtySlot)] = nullptr;
    }
    if (TransformWatchEntry* rootWatch = group->rootWatch) {
        EraseOne(rootWatch->rootOf, group);
        rootWatch->Refresh();
        ReleaseIfUnused(rootWatch);
    }
    SwapRemove(groups_, group->index);
}

void BroadPhase::MarkMoved(ColliderGroup* group) {
    if (group->dirtySlot < 0) {
        group->dirtySlot = static_cast<ptrdiff_t>(dirty_.size());
        dirty_.push_back(group);
    }
}

void BroadPhase::MarkChanged(ColliderGroup* group) {
    group->changed = true;
    MarkMoved(group);
}

bool BroadPhase::StillBelowRoot(const ColliderProxy& proxy, const ColliderGroup& group) const {
    // The path up from the collider must be the one it watches: a part moved under another parent
    // (or a transform destroyed on the way) files the collider again.
    const Transform* a = proxy.collider->transform();
    size_t i = 0;
    while (a != group.root) {
        if (a == nullptr || i >= proxy.chain.size() || proxy.chain[i]->transform != a) {
            return false;
        }
        a = a->parent();
        ++i;
    }
    return i == proxy.chain.size();
}

// --- placing -----------------------------------------------------------------------

void BroadPhase::Sync() {
    while (!dirty_.empty() || !strays_.empty()) {
        for (size_t i = 0; i < dirty_.size(); ++i) {
            ColliderGroup* group = dirty_[i];
            if (group == nullptr) {
                continue;
            }
            group->dirtySlot = -1;
            PlaceGroup(*group);
        }
        dirty_.clear();
        std::vector<ColliderProxy*> strays;
        strays.swap(strays_);
        for (ColliderProxy* proxy : strays) {
            Join(proxy);
        }
    }
}

void BroadPhase::PlaceGroup(ColliderGroup& group) {
    if (group.changed) {
        for (size_t i = 0; i < group.members.size();) {
            ColliderProxy* proxy = group.members[i];
            if (group.root != nullptr && StillBelowRoot(*proxy, group)) {
                ++i;
                continue;
            }
            Unwatch(proxy);
            proxy->group = nullptr;
            group.members.erase(group.members.begin() + static_cast<ptrdiff_t>(i));
            strays_.push_back(proxy);
        }
        if (group.members.empty()) {
            DeleteGroup(&group);
            return;
        }
    }
    // Every member is below the root, so the root lives.
    const glm::mat4& m = group.root->localToWorldMatrix();
    group.stamp = ++lastStamp_;
    const glm::mat3 linear(m);
    const glm::vec3 at(m[3]);
    bool measure =
        group.changed || !group.measured || !SameMetric(glm::transpose(linear) * linear, group.rootMetric);
    group.changed = false;
    Aabb tight;
    if (!measure) {
        // The root only moved and turned: so did every member, and their bounds with them.
        const glm::mat3 turn = linear * group.rootLinearInverse;
        const glm::vec3 c = group.bounds.center();
        const glm::vec3 e = group.bounds.extents();
        const glm::vec3 center = at + turn * c;
        const glm::vec3 reach = glm::abs(turn[0]) * e.x + glm::abs(turn[1]) * e.y + glm::abs(turn[2]) * e.z;
        tight = {center - reach, center + reach};
        measure = !Finite(tight.min) || !Finite(tight.max);
    }
    if (measure) {
        Measure(group, m);
        if (!group.valid) {
            return;
        }
        tight = {group.bounds.min + group.rootAt, group.bounds.max + group.rootAt};
    }
    FileBox(group, tight);
}

void BroadPhase::Measure(ColliderGroup& group, const glm::mat4& rootMatrix) {
    Aabb box;
    bool any = false;
    for (ColliderProxy* proxy : group.members) {
        if (!Place(*proxy)) {
            continue;
        }
        const Aabb b = ComputeAabb(proxy->shape);
        box = any ? Aabb{glm::min(box.min, b.min), glm::max(box.max, b.max)} : b;
        any = true;
    }
    group.valid = any;
    group.measured = false;
    if (!any) {
        return;
    }
    const glm::mat3 linear(rootMatrix);
    const glm::vec3 at(rootMatrix[3]);
    const float det = glm::determinant(linear);
    if (Finite(at) && std::isfinite(det) && std::abs(det) > 1e-18f) {
        group.rootLinearInverse = glm::inverse(linear);
        group.rootMetric = glm::transpose(linear) * linear;
        group.measured = FiniteMatrix(group.rootLinearInverse) && FiniteMatrix(group.rootMetric);
    }
    // A root that cannot be turned back (scaled to nothing, not a number) is measured afresh each time.
    group.rootAt = group.measured ? at : glm::vec3(0.0f);
    group.bounds = {box.min - group.rootAt, box.max - group.rootAt};
}

void BroadPhase::FileBox(ColliderGroup& group, const Aabb& tight) {
    group.valid = true;
    if (group.leaf != nullptr && group.fat.Contains(tight.min) && group.fat.Contains(tight.max)) {
        return;
    }
    const glm::vec3 e = tight.extents();
    const glm::vec3 margin(kMargin + kMarginShare * std::max({e.x, e.y, e.z}));
    group.fat = {tight.min - margin, tight.max + margin};
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(group.fat.min), ToBullet(group.fat.max));
    if (group.leaf == nullptr) {
        group.leaf = tree_->insert(volume, &group);
    } else {
        tree_->update(group.leaf, volume);
    }
}

bool BroadPhase::Place(ColliderProxy& proxy) {
    if (proxy.placedStamp == proxy.group->stamp) {
        return proxy.valid;
    }
    Collider* collider = proxy.collider;
    collider->BuildWorldShape(proxy.shape);
    proxy.placedStamp = proxy.group->stamp;
    proxy.valid = FiniteShape(proxy.shape);
    if (proxy.valid) {
        proxy.reportedInvalid = false;
    } else if (!proxy.reportedInvalid) {
        proxy.reportedInvalid = true;
        log::Error(
            "Collider on '{}': its placement is not a number (position, rotation or scale); queries "
            "skip it until it is",
            collider->path());
    }
    return proxy.valid;
}

void BroadPhase::Rebalance() {
    tree_->optimizeIncremental(1);
}

// --- walking the tree ----------------------------------------------------------------

void BroadPhase::VisitRay(const glm::vec3& origin, const glm::vec3& direction, float& limit,
                          const std::function<void(ColliderGroup&)>& visit) {
    const btDbvtNode* root = tree_->m_root;
    if (root == nullptr) {
        return;
    }
    RaySlabs ray{origin, direction, glm::vec3(0.0f)};
    for (int i = 0; i < 3; ++i) {
        ray.inverse[i] = direction[i] == 0.0f ? 0.0f : 1.0f / direction[i];
    }
    stack_.clear();
    float t = 0.0f;
    if (ray.Enter(root->volume, limit, t)) {
        stack_.emplace_back(root, t);
    }
    // Nearest box first, and nothing past the closest hit found so far.
    while (!stack_.empty()) {
        const auto [node, tEnter] = stack_.back();
        stack_.pop_back();
        if (tEnter > limit) {
            continue;
        }
        if (VisitedLeaf(node, visit)) {
            continue;
        }
        float t0 = 0.0f;
        float t1 = 0.0f;
        const bool in0 = ray.Enter(node->childs[0]->volume, limit, t0);
        const bool in1 = ray.Enter(node->childs[1]->volume, limit, t1);
        if (in0 && in1) {
            const bool firstNearer = t0 <= t1;
            stack_.emplace_back(firstNearer ? node->childs[1] : node->childs[0], firstNearer ? t1 : t0);
            stack_.emplace_back(firstNearer ? node->childs[0] : node->childs[1], firstNearer ? t0 : t1);
        } else if (in0) {
            stack_.emplace_back(node->childs[0], t0);
        } else if (in1) {
            stack_.emplace_back(node->childs[1], t1);
        }
    }
}

void BroadPhase::VisitBox(const Aabb& box, const std::function<void(ColliderGroup&)>& visit) {
    const btDbvtNode* root = tree_->m_root;
    if (root == nullptr) {
        return;
    }
    stack_.clear();
    stack_.emplace_back(root, 0.0f);
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back().first;
        stack_.pop_back();
        if (!Overlaps(node->volume, box)) {
            continue;
        }
        if (VisitedLeaf(node, visit)) {
            continue;
        }
        stack_.emplace_back(node->childs[0], 0.0f);
        stack_.emplace_back(node->childs[1], 0.0f);
    }
}

}  // namespace engine
