#pragma once
// The weapon class written in a weapon row's Type column: how a gun fires,
// or BULLET for the ammunition rows of the shop.

#include <optional>
#include <string_view>

namespace reef {

enum class WeaponType { Pistol = 0, ShotGun = 1, SMG = 2, SR = 3, BULLET = 4 };

// The member named exactly as written ("SR"); nothing for any other text, "sr" included.
std::optional<WeaponType> ParseWeaponType(std::string_view text);
std::string_view WeaponTypeName(WeaponType type);

}  // namespace reef
