#pragma once
// One fish living in the fish bowl, as the save record keeps it.

namespace reef {

struct SaveFishData {
    int id = 0;      // running number from SaveData::getfishid
    int fishid = 0;  // creature id of the enemy table
    int hunger = 0;
    bool isdie = false;

    bool operator==(const SaveFishData&) const = default;
};

}  // namespace reef
