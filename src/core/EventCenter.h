#pragma once
// The game-wide publish/subscribe bus. Each event holds listeners of exactly
// one CallBack type; mixing types is a programming error reported by an
// EventCenterError with the bus's own (Chinese) message texts. String
// literals are broadcast as std::string, so they reach string listeners.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "src/core/CallBack.h"
#include "src/core/EventTypeEnum.h"

namespace reef {

class EventCenterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <typename T>
using BroadcastArg =
    std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                       std::string, std::decay_t<T>>;
}

class EventCenter {
public:
    template <typename... Args>
    static void AddListener(EventTypeEnum eventType, const CallBack<Args...>& callBack) {
        Entry& entry = OnListenerAdding(eventType, typeid(CallBack<Args...>), CallBack<Args...>::TypeLabel());
        auto* stored = static_cast<CallBack<Args...>*>(entry.callback.get());
        if (stored == nullptr) {
            entry.callback = std::make_shared<CallBack<Args...>>(callBack);
            entry.prune = [](void* p) { static_cast<CallBack<Args...>*>(p)->PruneDead(); };
            entry.empty = [](const void* p) { return static_cast<const CallBack<Args...>*>(p)->empty(); };
        } else {
            *stored += callBack;
        }
    }

    template <typename... Args>
    static void RemoveListener(EventTypeEnum eventType, const CallBack<Args...>& callBack) {
        Entry& entry =
            OnListenerRemoving(eventType, typeid(CallBack<Args...>), CallBack<Args...>::TypeLabel());
        *static_cast<CallBack<Args...>*>(entry.callback.get()) -= callBack;
        OnListenerRemoved(eventType);
    }

    template <typename... Args>
    static void Broadcast(EventTypeEnum eventType, Args&&... args) {
        using Stored = CallBack<detail::BroadcastArg<Args>...>;
        auto it = Table().find(eventType);
        if (it == Table().end()) {
            return;
        }
        if (it->second.type != std::type_index(typeid(Stored))) {
            throw EventCenterError(BroadcastTypeError(eventType));
        }
        // Keep the listeners alive through the call even if one removes the key.
        std::shared_ptr<void> keep = it->second.callback;
        auto* stored = static_cast<Stored*>(keep.get());
        (*stored)(detail::BroadcastArg<Args>(std::forward<Args>(args))...);
        DropDeadListeners(eventType);
    }

    // Whether anyone listens to the event (after dropping destroyed listeners).
    static bool HasListeners(EventTypeEnum eventType);
    // Forgets every listener: a fresh bus for a new game or a test.
    static void Reset();

private:
    struct Entry {
        std::type_index type{typeid(void)};
        std::string typeLabel;
        std::shared_ptr<void> callback;
        void (*prune)(void*) = nullptr;
        bool (*empty)(const void*) = nullptr;
    };
    using EventTable = std::map<EventTypeEnum, Entry>;

    static EventTable& Table();
    static Entry& OnListenerAdding(EventTypeEnum eventType, std::type_index type, const std::string& label);
    static Entry& OnListenerRemoving(EventTypeEnum eventType, std::type_index type, const std::string& label);
    static void OnListenerRemoved(EventTypeEnum eventType);
    static void DropDeadListeners(EventTypeEnum eventType);
    static std::string BroadcastTypeError(EventTypeEnum eventType);
};

}  // namespace reef
