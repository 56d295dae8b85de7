#pragma once
// One gun or ammunition kind, a row of "Datas/WeaponData" read by position:
// supply, damage, price, class and the template it is built from.

#include <optional>
#include <string>
#include <vector>

#include "src/data/FieldBinding.h"
#include "src/data/TableLimits.h"
#include "src/data/WeaponType.h"

namespace reef {

struct MyWeaponData {
    int id = 0;
    std::string name;
    // Guns: bullets for a whole battle. Ammunition rows: the bullet mesh id (0 = the gun's own).
    int bulletCount = 0;
    // Guns: damage of one hit. Ammunition rows: the multiplier applied to the gun's power.
    float power = 0;
    // Price in coins.
    int money = 0;
    // A WeaponType member name, matched exactly.
    std::string Type;
    // Radius within which other creatures are alarmed by a hit, in units.
    float influenceLength = 0;
    // Template under "Prefabs/Weapons/".
    std::string prefab_name;
    // Rewarded ads that unlock the weapon; 0 when it is bought with money.
    int Adget = 0;

    std::optional<WeaponType> weaponType() const { return ParseWeaponType(Type); }

    static const std::vector<FieldBinding<MyWeaponData>>& Columns() {
        static const std::vector<FieldBinding<MyWeaponData>> columns{
            Field<&MyWeaponData::id>("id"),
            Field<&MyWeaponData::name>("name"),
            Field<&MyWeaponData::bulletCount>("bulletCount").Within(0, kMaxMagazine),
            Field<&MyWeaponData::power>("power").Within(0, kMaxPower),
            Field<&MyWeaponData::money>("money").Within(0, kMaxPrice),
            Field<&MyWeaponData::Type>("Type"),
            Field<&MyWeaponData::influenceLength>("influenceLength").Within(0, 100),
            Field<&MyWeaponData::prefab_name>("prefab_name"),
            Field<&MyWeaponData::Adget>("Adget").Within(0, 1000),
        };
        return columns;
    }
};

}  // namespace reef
