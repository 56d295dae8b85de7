#pragma once
// The same single-instance idea for plain objects. T declares a private
// parameterless constructor and befriends Singleton<T>.

#include <memory>
#include <mutex>
#include <type_traits>

namespace reef {

template <typename T>
class Singleton {
public:
    static T& Instance() {
        static_assert(!std::is_default_constructible_v<T>,
                      "必须含有私有无参构造函数 (a private parameterless constructor)");
        std::lock_guard<std::recursive_mutex> lock(lockItem);
        if (!instance) {
            instance.reset(new T());
        }
        return *instance;
    }

protected:
    Singleton() = default;

private:
    static inline std::recursive_mutex lockItem;
    static inline std::unique_ptr<T> instance;
};

}  // namespace reef
