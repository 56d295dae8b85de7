/*
 * Turns the level JSON document into LevelEntry records, checking each value's shape before
 * reading it. The first fault ends the parse with a message that gives its index.
 */
#include "src/data/LevelData.h"

#include <limits>

#include "engine/core/Log.h"

namespace reef {

namespace {

bool IsInt(const nlohmann::json& value) {
    // The type test rejects 3.0 and "3"; the range test rejects 3000000000, which get<int>() would
    // otherwise narrow silently.
    return value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
           value <= std::numeric_limits<int>::max();
}

}  // namespace

LevelData LevelData::FromJson(const nlohmann::json& document, std::string_view where,
                              DataLoadResult& result) {
    LevelData data;
    if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array()) {
        result.Add(fmt::format("{}: expected an object with a \"levels\" array", where));
        return data;
    }
    const nlohmann::json& levels = document["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& level = levels[i];
        // Each contains() must come before its lookup, because operator[] on a const object
        // requires the key to exist.
        if (!level.is_object() || !level.contains("levelID") || !IsInt(level["levelID"]) ||
            !level.contains("enemyIDs") || !level["enemyIDs"].is_array()) {
            result.Add(fmt::format("{}: levels[{}] needs an integer \"levelID\" and an \"enemyIDs\" array",
                                   where, i));
            // A fresh LevelData, not data, so the levels already read before the faulty one are
            // dropped too.
            return LevelData{};
        }
        LevelEntry entry;
        entry.levelID = level["levelID"].get<int>();
        const nlohmann::json& ids = level["enemyIDs"];
        for (size_t k = 0; k < ids.size(); ++k) {
            if (!IsInt(ids[k])) {
                result.Add(fmt::format("{}: levels[{}].enemyIDs[{}] is {}, not an integer", where, i, k,
                                       ids[k].dump()));
                return LevelData{};
            }
            entry.enemyIDs.push_back(ids[k].get<int>());
        }
        data.levels.push_back(std::move(entry));
    }
    return data;
}

}  // namespace reef
