#pragma once
// The level asset "AssetsBundle/LevelData": for each level the creature ids
// that belong to it. Loaded with the named tables; the game does not read it.

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/data/DataLoadResult.h"

namespace reef {

struct LevelEntry {
    int levelID = 0;
    std::vector<int> enemyIDs;
};

struct LevelData {
    static constexpr std::string_view kResourcePath = "AssetsBundle/LevelData";

    std::vector<LevelEntry> levels;

    // {"levels": [{"levelID": 1, "enemyIDs": [0, 3]}, ...]}. A malformed
    // document is added to `result` (with where and what) and yields no levels.
    static LevelData FromJson(const nlohmann::json& document, std::string_view where, DataLoadResult& result);
};

}  // namespace reef
