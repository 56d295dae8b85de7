/*
 * Translates between weapon classes and their table names by searching one shared list, so both
 * directions agree.
 */
#include "src/data/WeaponType.h"

#include <array>
#include <utility>

namespace reef {

namespace {

// A new enum member needs an entry here and a larger array size, or it neither parses nor has a
// name.
constexpr std::array<std::pair<std::string_view, WeaponType>, 5> kNames{{
    {"Pistol", WeaponType::Pistol},
    {"ShotGun", WeaponType::ShotGun},
    {"SMG", WeaponType::SMG},
    {"SR", WeaponType::SR},
    {"BULLET", WeaponType::BULLET},
}};

}  // namespace

std::optional<WeaponType> ParseWeaponType(std::string_view text) {
    for (const auto& [name, type] : kNames) {
        if (name == text) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view WeaponTypeName(WeaponType type) {
    for (const auto& [name, member] : kNames) {
        if (member == type) {
            return name;
        }
    }
    // Reached for a value without an entry above.
    return "?";
}

}  // namespace reef
