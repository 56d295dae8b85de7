#pragma once
// Names the weapon sounds. The enum numbers the sound families of the guns
// that have them; a gun's own family is its template name ("SR01" for the
// first sniper rifle, the prefab_name of its row), so the reload of gun 1 is
// "SR01_换弹". A gun newer than the sounds borrows the nearest older family of
// its kind ("SR06" reloads with "SR05_换弹").

#include <string>

#include "src/data/MyWeaponData.h"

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

// The member's name ("ShotGun01"); for a value outside the enum, the number as
// text, which names no sound.
std::string EWeaponNameOf(int id);

// The sound an animation event of the gun of `row` plays: 1 reload, 2 chamber,
// 3 aim, anything else the bare family name; empty when no sound fits.
std::string WeaponSoundName(const MyWeaponData& row, int eventNumber);

}  // namespace reef
