#pragma once
// What the game manager needs of the weapon it puts in the player's hands:
// its table row, its supply of bullets and its own camera. The weapon
// component on the weapon template implements it.

#include "src/data/MyWeaponData.h"

namespace engine {
class Transform;
}

namespace reef {

class IPlayerWeapon {
public:
    virtual ~IPlayerWeapon() = default;

    // Hands the weapon its row; called once, right after the instance is made.
    virtual void SetWeapon(int id, const MyWeaponData& row) = 0;
    virtual int WeaponId() const = 0;
    virtual const MyWeaponData& WeaponRow() const = 0;
    // The row's bullets at stage start: the whole battle's supply.
    virtual int BulletCount() const = 0;
    // The weapon's own camera ("Arms/GunCamera"); null when the template has none.
    virtual engine::Transform* GunCamera() const = 0;
};

}  // namespace reef
