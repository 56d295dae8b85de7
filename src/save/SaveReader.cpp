/*
 * Fills a save record from parsed JSON, clamping or leaving out what does not fit instead of
 * giving up on the whole file. ReadInto passes the reader to SaveData::ForEachStored; the Read
 * overloads take a member's name, its JSON value and its destination, and integers go through
 * IntIn, which finds their range by name. MendParallelLists runs last, since it compares members
 * that were read separately. Wrong types, clamped values and dropped items are logged with where_
 * and set lossy_, while null for a text, list or map counts as empty without loss.
 */
#include "src/save/SaveReader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

#include "engine/core/Log.h"
#include "src/core/GameLimits.h"

namespace reef {

namespace {

using Json = nlohmann::json;

// No text in a save needs more; a longer one is cut at a character boundary.
constexpr size_t kMaxTextBytes = 1024;

// Log lines quote the offending value, cut short so a huge member cannot flood the log.
std::string Quote(const Json& value) {
    // By default dump throws on text that is not valid UTF-8; the replace handler keeps a log line
    // from ending the read.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr size_t kMax = 60;
    if (text.size() > kMax) {
        text = text.substr(0, kMax) + "...";
    }
    return text;
}

// What a stored integer may hold. Outside the range a count or a setting is
// clamped; an id is dropped instead, since clamping it would name another thing.
struct IntRange {
    int64_t min = 0;
    int64_t max = INT_MAX;
    bool clamp = true;
};

constexpr IntRange kId{0, INT_MAX, false};
constexpr IntRange kAnyInt{INT_MIN, INT_MAX, true};

// Looks the range up by the exact name a Read overload passes on, including composed ones such as
// "WeaponAd id" and "fishlist.fishid". A name without an entry falls through to 0..INT_MAX with
// clamping, so renaming a member without its entry here quietly changes its rule.
IntRange RangeOf(std::string_view name) {
    static const std::pair<std::string_view, IntRange> kRanges[] = {
        {"CompleteLevel", {0, kMaxStageId, true}},
        {"addfishlever", {1, kMaxStageId + 1, true}},
        {"showEvaluatenum", {0, 3, true}},
        {"AllowUserConsent", {-1, 1, true}},
        {"language", {0, 255, true}},
        {"List_WeaponGot", kId},
        {"List_WeaponGot2", kId},
        {"list_LevelStarCount_levelid", {1, kMaxStageId, false}},
        {"list_LevelStarCount_count", {0, 3, true}},
        {"list_TrophyGet_levelid", kId},
        {"list_trophytime_id", kId},
        {"list_trophytime_time", kAnyInt},
        {"Illustrated", kId},
        // Only a key to look a weapon up by: any whole number that fits.
        {"WeaponAd id", {INT_MIN, INT_MAX, false}},
        {"fishlist.fishid", kId},
        {"OnlineTimeLog.online_time_log_index", {-1, INT_MAX, true}},
    };
    for (const auto& [key, range] : kRanges) {
        if (key == name) {
            return range;
        }
    }
    // Money, stocks, counts, levels, ranks, time stamps: never negative.
    return {};
}

struct RealRange {
    double min = 0;
    double max = INT_MAX;
};

RealRange RealRangeOf(std::string_view name) {
    if (name == "BgmVolume" || name == "EffectVolume") {
        return {0, 1};
    }
    if (name == "SensitivityVolume") {
        return {0, 10};
    }
    return {};  // CumulativeMoney: money not yet collected
}

enum class IntResult { Ok, Clamped, OutOfRange, NotInteger };

// The value as a whole number, or nothing when it has a fraction or is no number.
std::optional<double> WholeNumber(const Json& v) {
    // is_number_integer is true for unsigned values too, so these are taken first; read as
    // int64_t, the largest would turn negative. A double is exact for whole numbers up to 2^53,
    // far beyond the int ranges compared later.
    if (v.is_number_unsigned()) {
        return static_cast<double>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) {
        return static_cast<double>(v.get<int64_t>());
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 12.0 passes as 12, while 12.5 is refused.
        if (std::isfinite(d) && d == std::trunc(d)) {
            return d;
        }
    }
    return std::nullopt;
}

bool ReadBool(const Json& v, bool& out) {
    if (!v.is_boolean()) {
        return false;
    }
    out = v.get<bool>();
    return true;
}

std::optional<int64_t> ParseIntKey(const std::string& key) {
    if (key.empty() || key.size() > 12) {
        return std::nullopt;
    }
    size_t pos = 0;
    long long value = 0;
    try {
        value = std::stoll(key, &pos, 10);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // stoll stops at the first character that is no digit, so "12a" would otherwise read as 12.
    if (pos != key.size()) {
        return std::nullopt;
    }
    return value;
}

// Cuts `text` to at most `max` bytes without splitting a UTF-8 character.
void CutText(std::string& text, size_t max) {
    if (text.size() <= max) {
        return;
    }
    size_t end = max;
    // text[end] is the first byte to be dropped. If it is a continuation byte, the cut would fall
    // inside a character, so the end moves back to that character's first byte. With a limit of
    // 1024 and a three-byte character at bytes 1023 to 1025, the text ends up 1023 bytes long.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
}

// Keeps, in order, the pairs inside the shorter list whose id has not been
// seen before; returns whether anything was dropped.
template <typename V>
bool KeepConsistentPairs(std::vector<int>& ids, std::vector<V>& values, const char* idName,
                         const char* valueName, const std::string& where) {
    const size_t idCount = ids.size();
    const size_t valueCount = values.size();
    // Ids 4, 4, 7 with values 1, 3 give two common pairs; the second 4 is a repeat, so only 4 with
    // 1 is kept. The 7 has no partner and goes as well.
    const size_t common = std::min(idCount, valueCount);
    std::set<int> seen;
    std::vector<int> keptIds;
    std::vector<V> keptValues;
    keptIds.reserve(common);
    keptValues.reserve(common);
    size_t repeated = 0;
    for (size_t i = 0; i < common; ++i) {
        if (!seen.insert(ids[i]).second) {
            ++repeated;
            continue;
        }
        keptIds.push_back(ids[i]);
        keptValues.push_back(values[i]);
    }
    if (idCount == valueCount && repeated == 0) {
        return false;
    }
    engine::log::Error(
        "save file {}: \"{}\" has {} items and \"{}\" {}, with {} repeated ids; kept the first {} consistent "
        "pairs",
        where, idName, idCount, valueName, valueCount, repeated, keptIds.size());
    ids = std::move(keptIds);
    values = std::move(keptValues);
    return true;
}

}  // namespace

// Only logs and sets lossy_. The action text tells what the destination is left with, so it has to
// match what the caller does after the call.
void SaveReader::Bad(const char* name, const Json& value, const char* expected, const char* action) {
    engine::log::Error("save file {}: member \"{}\" should be {}, found {}; {}", where_, name, expected,
                       Quote(value), action);
    lossy_ = true;
}

// False means out was not touched, for one of two reasons: the value is no whole number, which is
// left to the caller to report, or it is outside a range that does not clamp, which is logged
// here. A showEvaluatenum of 7 is read as 3 and returns true; a list_LevelStarCount_levelid of 0
// returns false.
bool SaveReader::IntIn(const std::string& name, const Json& v, int& out) {
    std::optional<double> whole = WholeNumber(v);
    if (!whole) {
        return false;
    }
    const IntRange range = RangeOf(name);
    const double value = *whole;
    // Compared as doubles before the cast, because converting a double that does not fit an int is
    // undefined behaviour.
    if (value >= static_cast<double>(range.min) && value <= static_cast<double>(range.max)) {
        out = static_cast<int>(value);
        return true;
    }
    lossy_ = true;
    if (!range.clamp) {
        engine::log::Error("save file {}: \"{}\" holds {}, outside {} to {}; left out", where_, name,
                           Quote(v), range.min, range.max);
        return false;
    }
    out = static_cast<int>(value < static_cast<double>(range.min) ? range.min : range.max);
    engine::log::Error("save file {}: \"{}\" holds {}, outside {} to {}; read as {}", where_, name, Quote(v),
                       range.min, range.max, out);
    return true;
}

void SaveReader::Read(const char* name, const Json& v, std::string& out) {
    if (v.is_null()) {
        out.clear();
    } else if (v.is_string()) {
        out = v.get<std::string>();
        if (out.size() > kMaxTextBytes) {
            CutText(out, kMaxTextBytes);
            // The size is taken from the JSON value, since out has already been cut.
            engine::log::Error("save file {}: member \"{}\" is {} bytes of text, more than {}; cut to {}",
                               where_, name, v.get_ref<const std::string&>().size(), kMaxTextBytes,
                               out.size());
            lossy_ = true;
        }
    } else {
        Bad(name, v, "text", "kept the default");
    }
}

void SaveReader::Read(const char* name, const Json& v, int& out) {
    int value = out;
    if (IntIn(name, v, value)) {
        out = value;
    } else if (!WholeNumber(v)) {
        Bad(name, v, "a whole number", "kept the default");
    }
}

void SaveReader::Read(const char* name, const Json& v, bool& out) {
    if (!ReadBool(v, out)) {
        Bad(name, v, "true or false", "kept the default");
    }
}

void SaveReader::Read(const char* name, const Json& v, double& out) {
    if (!v.is_number()) {
        Bad(name, v, "a number", "kept the default");
        return;
    }
    const double value = v.get<double>();
    const RealRange range = RealRangeOf(name);
    out = std::clamp(value, range.min, range.max);
    // A BgmVolume of 1.5 comes out as 1; the difference from the stored value is what reveals the
    // clamping.
    if (out != value) {
        engine::log::Error("save file {}: member \"{}\" holds {}, outside {} to {}; read as {}", where_, name,
                           Quote(v), range.min, range.max, out);
        lossy_ = true;
    }
}

void SaveReader::Read(const char* name, const Json& v, engine::DateTime& out) {
    // Parsed into a local, so a failed parse cannot leave the default half overwritten.
    engine::DateTime parsed;
    if (v.is_string() && engine::DateTime::FromIso8601(v.get<std::string>(), parsed)) {
        out = parsed;
    } else {
        Bad(name, v, "an ISO 8601 date-time", "kept the default");
    }
}

// Gives the array to read, or nullptr when there is nothing to read: silently for null, logged for
// another type. An overlong list is still returned whole, so each caller has to stop at
// kMaxListItems itself.
const SaveReader::Json* SaveReader::ListOf(const char* name, const Json& v, const char* expected) {
    if (v.is_null()) {
        return nullptr;
    }
    if (!v.is_array()) {
        Bad(name, v, expected, "kept an empty list");
        return nullptr;
    }
    if (v.size() > kMaxListItems) {
        engine::log::Error("save file {}: member \"{}\" has {} items, more than {}; the rest are left out",
                           where_, name, v.size(), kMaxListItems);
        lossy_ = true;
    }
    return &v;
}

void SaveReader::Read(const char* name, const Json& v, PList<int>& out) {
    Read(name, v, out.items());
}

// Items after the first bad one are left out: in a parallel list they would
// no longer line up with their partners.
void SaveReader::Read(const char* name, const Json& v, std::vector<int>& out) {
    const Json* list = ListOf(name, v, "a list");
    if (list == nullptr) {
        return;
    }
    const size_t count = std::min(list->size(), kMaxListItems);
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) {
        int value = 0;
        // Only a value that cannot be used ends the list; a clamped one keeps its place. Star
        // counts 1, 9, 2 read as 1, 3, 2, but level ids 1, 2, 0, 4 stop after 1, 2, and
        // KeepConsistentPairs later trims the counts to match.
        if (!IntIn(name, (*list)[i], value)) {
            engine::log::Error(
                "save file {}: member \"{}\" item {} is {}, not a usable value; kept the {} items "
                "before it",
                where_, name, i, Quote((*list)[i]), i);
            lossy_ = true;
            return;
        }
        out.push_back(value);
    }
}

void SaveReader::Read(const char* name, const Json& v, std::vector<bool>& out) {
    const Json* list = ListOf(name, v, "a list");
    if (list == nullptr) {
        return;
    }
    const size_t count = std::min(list->size(), kMaxListItems);
    for (size_t i = 0; i < count; ++i) {
        bool value = false;
        // Numbers are refused too, so a 0 or 1 ends the list here just as text would.
        if (!ReadBool((*list)[i], value)) {
            engine::log::Error(
                "save file {}: member \"{}\" item {} is {}, not true or false; kept the {} items "
                "before it",
                where_, name, i, Quote((*list)[i]), i);
            lossy_ = true;
            return;
        }
        out.push_back(value);
    }
}

void SaveReader::Read(const char* name, const Json& v, std::map<int, int>& out) {
    if (v.is_null()) {
        return;
    }
    if (!v.is_object()) {
        Bad(name, v, "an object of id -> count", "kept an empty map");
        return;
    }
    size_t read = 0;
    for (auto it = v.begin(); it != v.end(); ++it) {
        // Entries are counted whether or not they turn out usable, so the limit bounds the work
        // and the log lines, not just the size of the map.
        if (read == kMaxListItems) {
            engine::log::Error(
                "save file {}: member \"{}\" has {} entries, more than {}; the rest are left out", where_,
                name, v.size(), kMaxListItems);
            lossy_ = true;
            return;
        }
        ++read;
        std::optional<int64_t> key = ParseIntKey(it.key());
        int id = 0;
        int value = 0;
        // The key is checked under the name with " id" added, which for "WeaponAd" finds a range
        // that does not clamp: a key too large for an int drops its entry instead of landing on
        // another weapon. Entries do not depend on each other, so the rest are still read.
        if (!key || !IntIn(std::string(name) + " id", Json(*key), id) || !IntIn(name, it.value(), value)) {
            engine::log::Error(
                "save file {}: member \"{}\" entry \"{}\": {} is not a weapon id with a count; left out",
                where_, name, it.key().substr(0, 40), Quote(it.value()));
            lossy_ = true;
            continue;
        }
        out[id] = value;
    }
}

void SaveReader::Read(const char* name, const Json& v, std::vector<SaveFishData>& out) {
    const Json* list = ListOf(name, v, "a list of fish");
    if (list == nullptr) {
        return;
    }
    const size_t count = std::min(list->size(), kMaxListItems);
    out.reserve(count);
    const std::string prefix = std::string(name) + ".";
    for (size_t i = 0; i < count; ++i) {
        const Json& e = (*list)[i];
        SaveFishData fish;
        bool ok = e.is_object();
        auto field = [&](const char* key, int& member) {
            auto it = e.find(key);
            // A missing field is fine and keeps the default from SaveFishData; only one that is
            // present and unusable spoils the entry.
            return it == e.end() || IntIn(prefix + key, *it, member);
        };
        if (ok) {
            auto isdie = e.find("isdie");
            ok = field("id", fish.id) && field("fishid", fish.fishid) && field("hunger", fish.hunger) &&
                 (isdie == e.end() || ReadBool(*isdie, fish.isdie));
        }
        // Fish have no partner list to line up with, so one bad entry is skipped and the later
        // ones are kept. A fishid of -1 drops the fish, while a hunger of -3 is clamped to 0 and
        // the fish stays.
        if (!ok) {
            engine::log::Error(
                "save file {}: member \"{}\" item {} is {}, not a fish entry (id, fishid, hunger, isdie); "
                "left out",
                where_, name, i, Quote(e));
            lossy_ = true;
            continue;
        }
        out.push_back(fish);
    }
}

void SaveReader::Read(const char* name, const Json& v, OnlineTimeLogdata& out) {
    if (v.is_null()) {
        return;
    }
    if (!v.is_object()) {
        Bad(name, v, "an object", "kept an empty online-time state");
        return;
    }
    auto field = [&](const char* key, int& member) {
        auto it = v.find(key);
        // As with fish, an absent field passes and leaves the member at its default.
        return it == v.end() || IntIn(std::string("OnlineTimeLog.") + key, *it, member);
    };
    if (!field("OnlineTimeLogSendTime", out.OnlineTimeLogSendTime) ||
        !field("online_time_log_index", out.online_time_log_index)) {
        Bad(name, v, "an object with whole-number OnlineTimeLogSendTime and online_time_log_index",
            "kept the defaults of the bad fields");
    }
    auto found = v.find("time_log_list");
    if (found == v.end()) {
        return;
    }
    const Json* list = ListOf("OnlineTimeLog.time_log_list", *found, "a list");
    if (list == nullptr) {
        return;
    }
    const size_t count = std::min(list->size(), kMaxListItems);
    for (size_t i = 0; i < count; ++i) {
        const Json& e = (*list)[i];
        TimeLogPeriod period;
        // A period with more than eight members is refused whole, which bounds what one item can
        // add. An empty object passes as an empty period.
        bool ok = e.is_object() && e.size() <= 8;
        // "start" before "end", as the period was made; the document's own order is lost in parsing.
        for (const char* key : {"start", "end"}) {
            // nlohmann::json keeps object keys sorted, so walking the object alone would put "end"
            // first. For a bad item the iterator falls back to e.end() and nothing is looked up.
            if (auto it = ok ? e.find(key) : e.end(); ok && it != e.end()) {
                ok = IntIn("OnlineTimeLog.time_log_list.period", *it, period[key]);
            }
        }
        // Adds the remaining keys after the two fixed ones. The first unusable number ends the
        // loop, and the half-filled period is then dropped as a whole.
        for (auto it = ok ? e.begin() : e.end(); ok && it != e.end(); ++it) {
            if (it.key() != "start" && it.key() != "end") {
                ok = IntIn("OnlineTimeLog.time_log_list.period", it.value(), period[it.key()]);
            }
        }
        if (!ok) {
            engine::log::Error(
                "save file {}: OnlineTimeLog.time_log_list item {} is {}, not a period of text to whole "
                "number; "
                "left out",
                where_, i, Quote(e));
            lossy_ = true;
            continue;
        }
        out.time_log_list.push_back(std::move(period));
    }
}

void SaveReader::MendParallelLists(SaveData& record) {
    // Every reader indexes BulletNum by kind and walks the parallel lists together.
    if (record.BulletNum.size() < static_cast<size_t>(kSpecialBulletKinds)) {
        engine::log::Warning("save file {}: \"BulletNum\" has {} stocks; the missing ones start at {}",
                             where_, record.BulletNum.size(), kNewRecordBulletStock);
        // Only ever lengthens the list: a stored 4 alone stays the stock of kind 0 and the other
        // kinds get kNewRecordBulletStock. Nothing stored is lost, so lossy_ is not set.
        record.BulletNum.resize(kSpecialBulletKinds, kNewRecordBulletStock);
    }
    // The |= operator does not short-circuit, so all three pairs are mended even when lossy_ is
    // already true. SaveData2 relies on the result when it looks up an id's position and uses it
    // for the value.
    lossy_ |= KeepConsistentPairs(record.list_LevelStarCount_levelid, record.list_LevelStarCount_count,
                                  "list_LevelStarCount_levelid", "list_LevelStarCount_count", where_);
    lossy_ |= KeepConsistentPairs(record.list_TrophyGet_levelid, record.list_TrophyGet_bool,
                                  "list_TrophyGet_levelid", "list_TrophyGet_bool", where_);
    lossy_ |= KeepConsistentPairs(record.list_trophytime_id, record.list_trophytime_time,
                                  "list_trophytime_id", "list_trophytime_time", where_);
}

void SaveReader::ReadInto(SaveData& record) {
    SaveData::ForEachStored(record, *this);
    MendParallelLists(record);
}

}  // namespace reef
