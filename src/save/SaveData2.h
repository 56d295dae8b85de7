#pragma once
// Dictionary views of three parallel list pairs of the save record (stars per
// stage, trophies earned, trophy times), kept equal to the lists, plus the
// record operations that spend stamina and special bullets.

#include <cstdint>
#include <map>

#include "src/core/CallBack.h"
#include "src/save/SaveData.h"

namespace reef {

class SaveData2 {
public:
    // Built on first use; follows the record if it is replaced.
    static SaveData2& Instance();

    const std::map<int, bool>& List_TrophyGet();      // trophy id -> earned
    const std::map<int, int>& List_LevelStarCount();  // stage id -> stars
    const std::map<int, int>& Trophytime();           // trophy id -> income time stamp

    void SetTrophyGet(int trophyId, bool earned);
    void SetLevelStarCount(int levelId, int stars);
    void SetTrophyTime(int trophyId, int time);
    void ClearStarCount();

    // Spends one stamina point when at least `number` are left. A point spent from
    // the cap starts the regeneration interval afresh.
    bool UseStrength(int number);
    // Adds a creature to the collection once.
    void addIllustrated(int creatureId);
    // Spends one special bullet of kind `index` (0 capture, 1 bait, 2 blast) if any is left.
    bool usebullet(int index);
    // Adds `count` special bullets of kind `index`; false (logged) for a kind the record does not hold.
    bool addbullet(int index, int count);

    // The collection and the special bullet stocks changed: the stage panel,
    // fish bowl and battle screen refresh their counters.
    CallBack<> IllustratedChanged;
    CallBack<> BulletNumChanged;

private:
    SaveData2() = default;
    // The record, with the dictionaries rebuilt if it is not the one they mirror.
    SaveData& Record();
    void Rebuild(const SaveData& record);

    std::map<int, bool> trophyGet_;
    std::map<int, int> levelStarCount_;
    std::map<int, int> trophytime_;
    uint64_t builtFor_ = 0;
    bool built_ = false;
};

}  // namespace reef
