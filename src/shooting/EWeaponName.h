#pragma once
// Names the weapon sounds by weapon row id: "SR02" + "_换弹" is the reload
// sound of gun 1. Ids without a name here have no sounds of their own.

#include <string>

namespace reef {

enum class EWeaponName {
    SR01 = 0,
    SR02 = 1,
    SR03 = 2,
    SR04 = 3,
    SR05 = 4,
    ShotGun01 = 5,
    ShotGun02 = 6,
    ShotGun03 = 7,
    ShotGun04 = 8,
    ShotGun05 = 9,
};

// The member's name ("ShotGun01"); for an id outside the enum, the number as
// text, which names no sound.
std::string EWeaponNameOf(int id);

// The sound of an animation event: 1 reload, 2 chamber, 3 aim, anything else
// the bare weapon name.
std::string WeaponSoundName(int weaponId, int eventNumber);

}  // namespace reef
