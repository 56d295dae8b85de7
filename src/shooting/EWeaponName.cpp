#include "src/shooting/EWeaponName.h"

#include <array>

namespace reef {

std::string EWeaponNameOf(int id) {
    static constexpr std::array<const char*, 10> kNames = {"SR01",      "SR02",      "SR03",      "SR04",
                                                           "SR05",      "ShotGun01", "ShotGun02", "ShotGun03",
                                                           "ShotGun04", "ShotGun05"};
    if (id >= 0 && id < static_cast<int>(kNames.size())) {
        return kNames[static_cast<size_t>(id)];
    }
    return std::to_string(id);
}

std::string WeaponSoundName(int weaponId, int eventNumber) {
    std::string name = EWeaponNameOf(weaponId);
    switch (eventNumber) {
        case 1:
            return name + "_换弹";
        case 2:
            return name + "_上膛";
        case 3:
            return name + "_瞄准";
        default:
            return name;
    }
}

}  // namespace reef
