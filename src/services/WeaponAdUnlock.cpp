/*
 * Counts a finished ad in the save, then compares the total with each row of the weapon table and
 * records new unlocks before telling listeners.
 */
#include "src/services/WeaponAdUnlock.h"

#include "engine/core/Log.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"

namespace reef {

std::vector<int> WeaponAdUnlock::CountAd() {
    return CountAd(SaveData::Instance());
}

std::vector<int> WeaponAdUnlock::CountAd(SaveData& save) {
    ++save.adnum;
    save.MarkChanged();
    std::vector<int> granted;
    // The ad is already counted, so weapons missed here are granted by a later call that finds the
    // table loaded.
    if (!MyData::IsLoaded() && !MyData::InitMyData().ok()) {
        engine::log::Warning("ad count {}: the weapon table is not loaded; no weapon is unlocked this time",
                             save.adnum);
        return granted;
    }
    const std::vector<MyWeaponData>& rows = MyData::myweapondatas();
    for (size_t i = 0; i < rows.size(); ++i) {
        const MyWeaponData& row = rows[i];
        // Zero or less means no unlock by ads. The total need only reach the threshold: with Adget
        // 5, a count of 5 grants, and so does 6 if the weapon is not yet owned.
        if (row.Adget <= 0 || save.adnum < row.Adget) {
            continue;
        }
        PList<int>& owned = row.Type == "SR" ? save.List_WeaponGot : save.List_WeaponGot2;
        if (owned.Contains(row.id)) {
            continue;
        }
        engine::log::Info("an ad unlocks weapon id:{} (ad number {})", row.id, save.adnum);
        owned.Add(row.id);
        granted.push_back(static_cast<int>(i));
    }
    // Listeners hear each grant after the save holds all of them.
    for (int index : granted) {
        if (!Granted().empty()) {
            Granted()(index);
        }
    }
    return granted;
}

CallBack<int>& WeaponAdUnlock::Granted() {
    static CallBack<int> granted;
    return granted;
}

}  // namespace reef
