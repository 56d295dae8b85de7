#pragma once
// The shop's rule for buying a weapon with coins, apart from the screen: with
// enough money the price is taken and the weapon joins the owned list of its
// kind (guns, or ammunition for "BULLET" rows), kept in id order. Weapons that
// unlock by watched ads are never sold.

#include "src/data/MyWeaponData.h"

namespace reef {

class SaveData;

enum class Purchase { Bought, NotEnoughMoney, AlreadyOwned, ForAdsOnly };

Purchase BuyWithCoins(SaveData& save, const MyWeaponData& row);

// The save's owned list for the row's kind.
bool Owns(const SaveData& save, const MyWeaponData& row);

}  // namespace reef
