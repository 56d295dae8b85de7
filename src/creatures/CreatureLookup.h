#pragma once
// Finds a creature interface for what a ray or a sphere query touched: the
// collider's own object first, then its ancestors, nearest first.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace reef {

// The weapon walks at most this many ancestors.
inline constexpr int kCreatureLookupDepth = 1000;

// Null when neither the object nor any of its first `maxAncestors` ancestors offers T.
template <typename T>
T* FindCreatureInterface(const engine::GameObject* start, int maxAncestors = kCreatureLookupDepth) {
    if (start == nullptr) {
        return nullptr;
    }
    const engine::Transform* at = start->transform();
    for (int level = 0; at != nullptr && level <= maxAncestors; ++level, at = at->parent()) {
        if (T* found = at->gameObject()->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* FindCreatureInterface(const engine::Collider* collider, int maxAncestors = kCreatureLookupDepth) {
    return collider == nullptr ? nullptr : FindCreatureInterface<T>(collider->gameObject(), maxAncestors);
}

}  // namespace reef
