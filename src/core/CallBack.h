#pragma once
// The CallBack family: multicast callbacks with zero to five arguments. Targets
// run in the order they were added; adding one twice runs it twice. Two
// callbacks are equal when they name the same receiver and the same operation,
// so a listener can unsubscribe with a newly made callback. A target whose
// receiver (a scene object's component) has been destroyed is skipped and dropped.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {
class GameObject;
}

namespace reef {

// Display names of argument types, as the event bus's error texts show them.
template <typename T>
std::string ArgTypeLabel() {
    if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else {
        return engine::TypeName<T>();
    }
}

template <typename... Args>
class CallBack {
public:
    using Function = std::function<void(Args...)>;

    CallBack() = default;

    // A member operation of a receiver.
    template <typename R>
    CallBack(R* receiver, void (R::*method)(Args...)) {
        Target t;
        t.receiver = static_cast<const void*>(receiver);
        t.receiverType = std::type_index(typeid(R));
        t.method.resize(sizeof(method));
        std::memcpy(t.method.data(), &method, sizeof(method));
        t.life = LifeOf(receiver);
        t.call = [receiver, method](Args... args) { (receiver->*method)(args...); };
        targets_.push_back(std::move(t));
    }

    // A plain function.
    CallBack(void (*function)(Args...)) {
        Target t;
        t.method.resize(sizeof(function));
        std::memcpy(t.method.data(), &function, sizeof(function));
        t.call = function;
        targets_.push_back(std::move(t));
    }

    // Any other callable. Equal only to copies of this callback; `owner`, when
    // given, ends the target with that scene object or component.
    static CallBack FromFunction(Function function, const engine::Object* owner = nullptr) {
        static uint64_t nextIdentity = 1;
        CallBack cb;
        Target t;
        uint64_t identity = nextIdentity++;
        t.method.resize(sizeof(identity));
        std::memcpy(t.method.data(), &identity, sizeof(identity));
        t.receiver = owner;
        if (owner != nullptr) {
            t.life = owner->life();
        }
        t.call = std::move(function);
        cb.targets_.push_back(std::move(t));
        return cb;
    }

    bool empty() const { return targets_.empty(); }
    size_t size() const { return targets_.size(); }

    // Runs every live target on a snapshot, so targets added or removed
    // meanwhile do not disturb this call. An exception stops the rest.
    void operator()(Args... args) const {
        std::vector<Target> snapshot = targets_;
        for (const Target& t : snapshot) {
            if (t.Dead()) {
                continue;
            }
            t.call(args...);
        }
    }

    CallBack& operator+=(const CallBack& other) {
        targets_.insert(targets_.end(), other.targets_.begin(), other.targets_.end());
        return *this;
    }

    // Takes out the last occurrence of each of `other`'s targets; nothing when there is none.
    CallBack& operator-=(const CallBack& other) {
        for (const Target& remove : other.targets_) {
            for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
                if (it->SameAs(remove)) {
                    targets_.erase(std::next(it).base());
                    break;
                }
            }
        }
        return *this;
    }

    bool operator==(const CallBack& other) const {
        if (targets_.size() != other.targets_.size()) {
            return false;
        }
        for (size_t i = 0; i < targets_.size(); ++i) {
            if (!targets_[i].SameAs(other.targets_[i])) {
                return false;
            }
        }
        return true;
    }

    // Drops targets whose receiver is gone; returns how many were dropped.
    size_t PruneDead() {
        size_t before = targets_.size();
        std::erase_if(targets_, [](const Target& t) { return t.Dead(); });
        return before - targets_.size();
    }

    bool HasDeadTargets() const {
        for (const Target& t : targets_) {
            if (t.Dead()) {
                return true;
            }
        }
        return false;
    }

    static std::string TypeLabel() {
        std::string label = "CallBack";
        if constexpr (sizeof...(Args) > 0) {
            std::vector<std::string> names{ArgTypeLabel<Args>()...};
            label += "<";
            for (size_t i = 0; i < names.size(); ++i) {
                label += (i == 0 ? "" : ", ") + names[i];
            }
            label += ">";
        }
        return label;
    }

private:
    struct Target {
        const void* receiver = nullptr;
        std::type_index receiverType{typeid(void)};
        std::string method;  // bytes of the member or function pointer, or an identity
        std::shared_ptr<engine::LifeToken> life;
        Function call;

        bool Dead() const { return life && !life->alive; }
        bool SameAs(const Target& o) const {
            return receiver == o.receiver && receiverType == o.receiverType && method == o.method;
        }
    };

    template <typename R>
    static std::shared_ptr<engine::LifeToken> LifeOf(R* receiver) {
        if constexpr (std::is_base_of_v<engine::Object, R>) {
            return receiver->life();
        } else if constexpr (std::is_polymorphic_v<R>) {
            auto* object = dynamic_cast<const engine::Object*>(receiver);
            return object != nullptr ? object->life() : nullptr;
        } else {
            return nullptr;
        }
    }

    std::vector<Target> targets_;
};

}  // namespace reef
