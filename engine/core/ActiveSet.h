#pragma once
// The enabled components of one type whose objects are active, kept up to
// date by the components' OnEnable/OnDisable (ActiveListed below does it). A per-frame system (the
// renderer) reads it instead of walking the whole scene every frame: with a
// thousand creatures that walk was most of a frame.
//
// Order: the order the components were enabled in, except that removing one
// moves the last into its place. It is the same on every run of the same
// inputs, but it is not the scene's order; readers that need one sort.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

template <typename T>
class ActiveSet {
public:
    explicit ActiveSet(World&) {}

    // Adding twice or removing what is not there changes nothing.
    void Add(T* item) {
        if (item == nullptr || slots_.contains(item)) {
            return;
        }
        slots_.emplace(item, items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        auto it = slots_.find(item);
        if (it == slots_.end()) {
            return;
        }
        const size_t slot = it->second;
        slots_.erase(it);
        if (slot + 1 != items_.size()) {
            items_[slot] = items_.back();
            slots_[items_[slot]] = slot;
        }
        items_.pop_back();
    }
    bool Contains(const T* item) const { return slots_.contains(const_cast<T*>(item)); }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    std::unordered_map<T*, size_t> slots_;
};

// Base of a component type T that lists itself in its world's ActiveSet<T> while
// enabled and active. A subclass that has more to do on enabling calls these too.
template <typename T>
class ActiveListed : public Component {
public:
    void OnEnable() override { world().template Service<ActiveSet<T>>().Add(static_cast<T*>(this)); }
    void OnDisable() override { world().template Service<ActiveSet<T>>().Remove(static_cast<T*>(this)); }

protected:
    ActiveListed() = default;
};

}  // namespace engine
