#pragma once
// What a rewarded ad is for, and the reward function a screen hands over with
// its request. Member names are the placement names the publisher sees.

#include <functional>
#include <string>

namespace reef {

enum class adtype {
    复活 = 0,
    通关多倍奖励 = 1,
    放置多倍奖励 = 2,
    体力获取 = 3,
    解锁物品1 = 4,
    解锁物品2 = 5,
    解锁物品3 = 6,
    // Ours: the prize turntable's spin.
    转盘抽奖 = 7,
};

inline constexpr int kAdTypeCount = 8;

// The reward of a rewarded ad: no arguments, no result.
using vid = std::function<void()>;

// The member name ("复活"), or "" for a value outside the enumeration.
const char* AdTypeName(adtype type);

}  // namespace reef
