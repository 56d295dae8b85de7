/*
 * Keeps the save record's star, trophy and trophy-time lists in step with map copies of them, and
 * spends or adds stamina, collected creatures and special bullets on the same record. Public calls
 * pass through Record, which rebuilds the maps when SaveData's generation has moved on. The
 * setters then write map and lists together, because nothing rebuilds the maps while the
 * generation stays the same. A call that alters the record marks it changed, and the collection
 * and bullet calls raise their event after that.
 */
#include "src/save/SaveData2.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace reef {

namespace {

// Overwrites the value beside `id`, or appends the pair. The reader leaves
// the lists of equal length; the resizes only keep a list that was changed
// behind SaveData2's back from being indexed out of range.
template <typename V, typename Values>
void SetPair(std::vector<int>& ids, Values& values, int id, V value) {
    auto it = std::find(ids.begin(), ids.end(), id);
    // The position is taken before push_back, which may move the ids and invalidate the iterator.
    // For a new id it equals the old size, which is the slot the id is about to take.
    size_t at = static_cast<size_t>(it - ids.begin());
    if (it == ids.end()) {
        ids.push_back(id);
    }
    values.resize(std::max(values.size(), at + 1));
    values[at] = value;
}

}  // namespace

SaveData2& SaveData2::Instance() {
    static std::unique_ptr<SaveData2> instance(new SaveData2());
    instance->Record();
    return *instance;
}

SaveData& SaveData2::Record() {
    SaveData& record = SaveData::Instance();
    // built_ is needed beside the generation: builtFor_ starts at 0, which alone could not tell
    // maps never filled from maps built for generation 0.
    if (!built_ || builtFor_ != SaveData::generation()) {
        Rebuild(record);
    }
    return record;
}

void SaveData2::Rebuild(const SaveData& r) {
    trophyGet_.clear();
    levelStarCount_.clear();
    trophytime_.clear();
    // In list order; the first pair of a repeated id wins, as the reader keeps it.
    for (size_t i = 0; i < std::min(r.list_TrophyGet_levelid.size(), r.list_TrophyGet_bool.size()); ++i) {
        trophyGet_.emplace(r.list_TrophyGet_levelid[i], r.list_TrophyGet_bool[i]);
    }
    for (size_t i = 0; i < std::min(r.list_LevelStarCount_levelid.size(), r.list_LevelStarCount_count.size());
         ++i) {
        // With ids 3, 5, 3 and counts 1, 2, 3 the map gets 3 -> 1 and 5 -> 2, since emplace leaves
        // an existing key alone. SetPair also finds the first 3, so both address the same pair.
        levelStarCount_.emplace(r.list_LevelStarCount_levelid[i], r.list_LevelStarCount_count[i]);
    }
    for (size_t i = 0; i < std::min(r.list_trophytime_id.size(), r.list_trophytime_time.size()); ++i) {
        trophytime_.emplace(r.list_trophytime_id[i], r.list_trophytime_time[i]);
    }
    builtFor_ = SaveData::generation();
    built_ = true;
}

const std::map<int, bool>& SaveData2::List_TrophyGet() {
    Record();
    return trophyGet_;
}

const std::map<int, int>& SaveData2::List_LevelStarCount() {
    Record();
    return levelStarCount_;
}

const std::map<int, int>& SaveData2::Trophytime() {
    Record();
    return trophytime_;
}

void SaveData2::SetTrophyGet(int trophyId, bool earned) {
    // Record has to run before the map is written, since a rebuild clears the maps and refills
    // them from the lists.
    SaveData& r = Record();
    trophyGet_[trophyId] = earned;
    SetPair(r.list_TrophyGet_levelid, r.list_TrophyGet_bool, trophyId, earned);
    r.MarkChanged();
}

void SaveData2::SetLevelStarCount(int levelId, int stars) {
    SaveData& r = Record();
    levelStarCount_[levelId] = stars;
    SetPair(r.list_LevelStarCount_levelid, r.list_LevelStarCount_count, levelId, stars);
    r.MarkChanged();
}

void SaveData2::SetTrophyTime(int trophyId, int time) {
    SaveData& r = Record();
    trophytime_[trophyId] = time;
    SetPair(r.list_trophytime_id, r.list_trophytime_time, trophyId, time);
    r.MarkChanged();
}

void SaveData2::ClearStarCount() {
    SaveData& r = Record();
    levelStarCount_.clear();
    r.list_LevelStarCount_levelid.clear();
    r.list_LevelStarCount_count.clear();
    r.MarkChanged();
}

// The argument is a threshold and not the price: with 5 points and a threshold of 3 one point goes
// and 4 remain, while 2 points are refused and stay 2.
bool SaveData2::UseStrength(int number) {
    SaveData& r = Record();
    // At the cap nothing regenerates, so the interval's start is stale: a point spent now
    // starts a fresh one (restarted only at 20, a point spent from a full 30 came straight back).
    if (r.strength >= kStaminaCap && r.strength >= number) {
        // Reached only when the point will really be spent, so a refused call cannot move the
        // interval's start. Without a current world the system clock stands in.
        engine::World* world = engine::World::Current();
        r.lastgetstrength = world != nullptr ? world->clock().Now() : engine::SystemClock().Now();
    }
    if (r.strength < number) {
        return false;
    }
    r.strength -= 1;
    r.MarkChanged();
    return true;
}

void SaveData2::addIllustrated(int creatureId) {
    SaveData& r = Record();
    // A creature already held leaves early, so a repeat neither marks the record nor wakes the
    // listeners.
    if (std::find(r.Illustrated.begin(), r.Illustrated.end(), creatureId) != r.Illustrated.end()) {
        return;
    }
    r.Illustrated.push_back(creatureId);
    r.MarkChanged();
    IllustratedChanged();
}

bool SaveData2::usebullet(int index) {
    SaveData& r = Record();
    if (index < 0 || static_cast<size_t>(index) >= r.BulletNum.size()) {
        engine::log::Error("usebullet: there is no special bullet kind {} (the record holds {} stocks)",
                           index, r.BulletNum.size());
        return false;
    }
    int& stock = r.BulletNum[static_cast<size_t>(index)];
    if (stock < 1) {
        return false;
    }
    stock -= 1;
    r.MarkChanged();
    BulletNumChanged();
    return true;
}

bool SaveData2::addbullet(int index, int count) {
    SaveData& r = Record();
    if (index < 0 || static_cast<size_t>(index) >= r.BulletNum.size()) {
        engine::log::Error("addbullet: there is no special bullet kind {} (the record holds {} stocks)",
                           index, r.BulletNum.size());
        return false;
    }
    r.BulletNum[static_cast<size_t>(index)] += count;
    r.MarkChanged();
    BulletNumChanged();
    return true;
}

}  // namespace reef
