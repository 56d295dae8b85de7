#pragma once
// The enabled components of one type whose objects are active, kept up to
// date by the components' OnEnable/OnDisable. A per-frame system (the
// renderer) reads it instead of walking the whole scene every frame: with a
// thousand creatures that walk was most of a frame.
//
// Order: the order the components were enabled in, except that removing one
// moves the last into its place. It is the same on every run of the same
// inputs, but it is not the scene's order; readers that need one sort.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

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

}  // namespace engine
