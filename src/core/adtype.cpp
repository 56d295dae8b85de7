/*
 * Gives each ad placement its name as text.
 */
#include "src/core/adtype.h"

namespace reef {

const char* AdTypeName(adtype type) {
    switch (type) {
        case adtype::复活:
            return "复活";
        case adtype::通关多倍奖励:
            return "通关多倍奖励";
        case adtype::放置多倍奖励:
            return "放置多倍奖励";
        case adtype::体力获取:
            return "体力获取";
        case adtype::解锁物品1:
            return "解锁物品1";
        case adtype::解锁物品2:
            return "解锁物品2";
        case adtype::解锁物品3:
            return "解锁物品3";
        case adtype::转盘抽奖:
            return "转盘抽奖";
    }
    // Reached only by a number outside 0 to 7 cast to adtype. Without a default case, compilers
    // can warn when a new member is not handled.
    return "";
}

}  // namespace reef
