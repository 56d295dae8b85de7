#include "src/ui/WeaponPurchase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/save/SaveData.h"

namespace reef {

namespace {

PList<int>& OwnedList(SaveData& save, const MyWeaponData& row) {
    return row.Type == "BULLET" ? save.List_WeaponGot2 : save.List_WeaponGot;
}

}  // namespace

bool Owns(const SaveData& save, const MyWeaponData& row) {
    return (row.Type == "BULLET" ? save.List_WeaponGot2 : save.List_WeaponGot).Contains(row.id);
}

Purchase BuyWithCoins(SaveData& save, const MyWeaponData& row) {
    if (row.Adget != 0) {
        return Purchase::ForAdsOnly;
    }
    PList<int>& owned = OwnedList(save, row);
    if (owned.Contains(row.id)) {
        return Purchase::AlreadyOwned;
    }
    if (save.Money() < row.money) {
        return Purchase::NotEnoughMoney;
    }
    save.SetMoney(save.Money() - row.money);
    // The shop's own log line, kept as players' support reads it.
    // Exact text: tools and people search the log for it.
    engine::log::Info("Weapon Item add Weapon id:{}", row.id);
    owned.Add(row.id);
    std::sort(owned.items().begin(), owned.items().end());
    return Purchase::Bought;
}

}  // namespace reef
