#pragma once
// A widget's notification list (a button's onClick, a toggle's
// onValueChanged): listeners run in the order added.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) {
        listeners_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // Copy: a listener may add or remove listeners while it runs.
        auto copy = listeners_;
        for (auto& [id, handler] : copy) {
            if (handler) {
                handler(args...);
            }
        }
    }

private:
    std::vector<std::pair<int, Handler>> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
