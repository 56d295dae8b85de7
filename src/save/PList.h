#pragma once
// A growable list that announces insertions and removals after they happen,
// so a handler sees the list in its new state. Stored in the save file as a
// plain array; element assignment, Clear and items() raise nothing.

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/core/CallBack.h"
#include "src/save/PListEventArgs.h"

namespace reef {

template <typename T>
class PList {
public:
    using Handler = CallBack<PList<T>&, const PListEventArgs<T>&>;

    // Subscribe with +=, unsubscribe with -=; only the owning list raises it.
    class Event {
    public:
        Event& operator+=(const Handler& handler) {
            handlers_ += handler;
            return *this;
        }
        Event& operator-=(const Handler& handler) {
            handlers_ -= handler;
            return *this;
        }
        bool empty() const { return handlers_.empty(); }

    private:
        friend class PList;
        void Raise(PList& sender, const T& item, int index) const {
            if (!handlers_.empty()) {
                handlers_(sender, PListEventArgs<T>{item, index});
            }
        }
        Handler handlers_;
    };

    Event OnInsert;
    Event OnDelete;

    PList() = default;
    PList(std::initializer_list<T> items) : items_(items) {}
    // A copy holds the same items and no subscribers: handlers belong to one list.
    PList(const PList& other) : items_(other.items_) {}
    PList& operator=(const PList& other) {
        items_ = other.items_;
        return *this;
    }

    void Add(const T& item) {
        items_.push_back(item);
        OnInsert.Raise(*this, items_.back(), static_cast<int>(items_.size()) - 1);
    }

    void Insert(int index, const T& item) {
        CheckPosition(index, "Insert");
        items_.insert(items_.begin() + index, item);
        OnInsert.Raise(*this, item, index);
    }

    void AddRange(const std::vector<T>& items) { InsertRange(Count(), items); }

    void InsertRange(int index, const std::vector<T>& items) {
        CheckPosition(index, "InsertRange");
        // Copied first: `items` may be this list's own storage.
        std::vector<T> added = items;
        items_.insert(items_.begin() + index, added.begin(), added.end());
        for (size_t i = 0; i < added.size(); ++i) {
            OnInsert.Raise(*this, added[i], index + static_cast<int>(i));
        }
    }

    // Raises OnDelete also when the item is absent, with index -1.
    bool Remove(const T& item) {
        int index = IndexOf(item);
        T removed = item;
        if (index >= 0) {
            items_.erase(items_.begin() + index);
        }
        OnDelete.Raise(*this, removed, index);
        return index >= 0;
    }

    void RemoveAt(int index) {
        CheckIndex(index, "RemoveAt");
        T removed = items_[static_cast<size_t>(index)];
        items_.erase(items_.begin() + index);
        OnDelete.Raise(*this, removed, index);
    }

    // One OnDelete per item, each at `index`. The whole range is checked
    // before anything is removed, so a bad range leaves the list as it was.
    void RemoveRange(int index, int count) {
        if (count <= 0) {
            return;
        }
        if (index < 0 || index > Count() - count) {
            throw std::out_of_range("PList.RemoveRange: " + std::to_string(count) + " items from index " +
                                    std::to_string(index) + " do not fit a list of " +
                                    std::to_string(Count()));
        }
        for (int i = 0; i < count; ++i) {
            RemoveAt(index);
        }
    }

    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int IndexOf(const T& item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    void Clear() { items_.clear(); }

    T& operator[](int index) { return items_[static_cast<size_t>(index)]; }
    const T& operator[](int index) const { return items_[static_cast<size_t>(index)]; }
    T& at(int index) {
        CheckIndex(index, "at");
        return items_[static_cast<size_t>(index)];
    }
    const T& at(int index) const {
        CheckIndex(index, "at");
        return items_[static_cast<size_t>(index)];
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The element storage itself; changes through it raise nothing (loading uses it).
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

private:
    void CheckIndex(int index, const char* operation) const {
        if (index < 0 || index >= Count()) {
            throw std::out_of_range(std::string("PList.") + operation + ": index " + std::to_string(index) +
                                    " is outside a list of " + std::to_string(Count()));
        }
    }
    void CheckPosition(int index, const char* operation) const {
        if (index < 0 || index > Count()) {
            throw std::out_of_range(std::string("PList.") + operation + ": position " +
                                    std::to_string(index) + " is outside a list of " +
                                    std::to_string(Count()));
        }
    }

    std::vector<T> items_;
};

}  // namespace reef
