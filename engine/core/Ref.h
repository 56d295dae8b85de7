#pragma once
// A handle to a scene object, a component or an interface a component
// implements. It reads as empty once its target has been destroyed: use it for
// every reference that outlives the current call.

#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T may be an interface: the target is found through its Object base.
    Ref(T* target) : ptr_(target) {
        if (target != nullptr) {
            const Object* object = AsObject(target);
            assert(object != nullptr && "Ref target must be an engine::Object");
            life_ = object->life();
        }
    }
    template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.get()) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p != nullptr && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two handles are equal when they name the same live target (or are both empty).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsObjectOrNull(get())) ==
               static_cast<const void*>(AsObjectOrNull(other.get()));
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <typename U>
    static const Object* AsObject(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return static_cast<const Object*>(p);
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
    template <typename U>
    static const Object* AsObjectOrNull(U* p) {
        return p == nullptr ? nullptr : AsObject(p);
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
