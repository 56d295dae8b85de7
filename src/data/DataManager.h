#pragma once
// The second reader of the shipped tables: reads columns by their header name
// into records (trophies, weapons, interface texts, stages, creatures), loads
// the level asset, and answers localised texts in the player's language.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "src/core/MonoSingleton.h"
#include "src/data/DataLoadResult.h"
#include "src/data/DataModel.h"
#include "src/data/LevelData.h"
#include "src/data/NamedTable.h"

namespace engine {
class Resources;
}

namespace reef {

class DataManager : public MonoSingleton<DataManager> {
public:
    std::vector<TrophyData> list_TrophyData;
    std::vector<WeaponData> list_WeaponData;
    std::vector<LanguageData> list_LanguageData;
    std::vector<ScendData> list_Scenedata;
    std::vector<EnemyData> list_Enemydata;
    LevelData levelData;

    // Loads everything from the world's resources and logs the save file's path.
    void Awake() override;
    // The five lists, in order, then the level asset. A table with an error
    // of the file (a repeated key, more fields than the header, an unknown
    // enum member) is left empty; the result lists every such error.
    DataLoadResult LoadAll(const engine::Resources& resources);
    const DataLoadResult& loadResult() const { return loadResult_; }

    // "Datas/" + name, by header name; nothing when it is missing or broken (in `result`).
    std::optional<NamedTable> LoadData(std::string_view name, DataLoadResult& result) const;

    // Fills `list` from the file named after its record type.
    template <typename T>
    DataLoadResult CreateData(std::vector<T>& list) const;
    // The same from a table's text; `where` names it in messages.
    template <typename T>
    static DataLoadResult CreateDataFromText(std::string_view text, std::string_view where,
                                             std::vector<T>& list);

    // Null (logged) when the index is outside the list.
    template <typename T>
    static const T* GetItemDataByIndex(const std::vector<T>& list, int index);

    // The text of `id` in the player's language; empty when the table has no
    // rows; the id itself (logged once per id) when no row has it.
    std::string GetLocalText(std::string_view id) const;
    // A name the tables and the game hold in Chinese (a gun, a sea, a fixed message), in the
    // player's language: the row whose Chinese text it is; the name itself when no row has it.
    std::string GetLocalName(std::string_view chinese) const;
    // `GetLocalName(pattern)` with its "{}" replaced by `number` or `value`.
    std::string GetLocalName(std::string_view pattern, long long number) const;
    std::string GetLocalName(std::string_view pattern, std::string_view value) const;
    static std::string LocalNameFrom(const std::vector<LanguageData>& table, std::string_view chinese,
                                     int language);
    static std::string LocalTextFrom(const std::vector<LanguageData>& table, std::string_view id,
                                     int language);

private:
    const engine::Resources* resources_ = nullptr;
    DataLoadResult loadResult_;
};

template <typename T>
DataLoadResult DataManager::CreateDataFromText(std::string_view text, std::string_view where,
                                               std::vector<T>& list) {
    return CreateFromText(text, where, list);
}

template <typename T>
DataLoadResult DataManager::CreateData(std::vector<T>& list) const {
    DataLoadResult result;
    list.clear();
    std::string where = "Datas/" + std::string(T::kTableName);
    if (std::optional<NamedTable> table = LoadData(T::kTableName, result)) {
        result.Append(FillFromTable(*table, where, list));
    }
    for (const std::string& error : result.errors) {
        engine::log::Error("{}", error);
    }
    return result;
}

template <typename T>
const T* DataManager::GetItemDataByIndex(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::log::Error("DataManager: index {} is outside the {} rows of {}", index, list.size(),
                           T::kTableName);
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}

}  // namespace reef
