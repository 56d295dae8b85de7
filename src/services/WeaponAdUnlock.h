#pragma once
// Weapons that unlock after a number of rewarded ads watched anywhere in the
// game. Every completed ad is counted here, whether or not the weapon screen
// exists; the screen only listens to show its notice.

#include <vector>

#include "src/core/CallBack.h"

namespace reef {

class SaveData;

class WeaponAdUnlock {
public:
    // One completed rewarded ad: the save's `adnum` grows by one, and every
    // weapon row whose `Adget` it now reaches is added to the owned list
    // (sniper rifles to the guns, every other type to the ammunition).
    // Returns the table indices granted, in table order.
    static std::vector<int> CountAd(SaveData& save);
    static std::vector<int> CountAd();

    // Hears the table index of each weapon granted, in table order.
    static CallBack<int>& Granted();
};

}  // namespace reef
