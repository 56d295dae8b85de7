/*
 * Loads five named-column tables and the level asset, and looks up interface texts and names in
 * the language table. Awake() passes the world's resources to LoadAll(), which remembers them,
 * because every CreateData() call reads its table through LoadData() and that pointer. Errors are
 * gathered into one result, so a broken table does not stop the ones after it. The lookups scan
 * the language list from the top, and the first matching row wins.
 */
#include "src/data/DataManager.h"

#include <set>

#include "engine/io/Environment.h"
#include "engine/io/JsonReader.h"
#include "engine/io/Resources.h"
#include "src/data/Language.h"

namespace reef {

// Needs LoadAll() to have set resources_; before that, each call only adds an error to the result.
std::optional<NamedTable> DataManager::LoadData(std::string_view name, DataLoadResult& result) const {
    std::string path = "Datas/" + std::string(name);
    if (resources_ == nullptr) {
        result.Add(fmt::format("{}: no resources to read it from", path));
        return std::nullopt;
    }
    std::optional<std::string> text = resources_->LoadText(path);
    if (!text) {
        result.Add(fmt::format("{}: the table could not be read", path));
        return std::nullopt;
    }
    return ParseNamedTable(*text, path, result);
}

void DataManager::Awake() {
    auto& environment = world().Service<engine::Environment>();
    engine::Resources* resources = environment.resources();
    if (resources == nullptr) {
        loadResult_ = {};
        loadResult_.Add("DataManager: the world has no resources; no table was loaded");
        engine::log::Error("{}", loadResult_.message());
    } else {
        LoadAll(*resources);
    }
    engine::log::Info("DataManager: save file {}",
                      (environment.paths.persistentData / "Data" / "Save").string());
}

DataLoadResult DataManager::LoadAll(const engine::Resources& resources) {
    // Must come before the CreateData() calls, which read through it. Only the pointer is kept, so
    // the resources have to outlive any later LoadData() call.
    resources_ = &resources;
    DataLoadResult result;
    result.Append(CreateData(list_TrophyData));
    result.Append(CreateData(list_WeaponData));
    result.Append(CreateData(list_LanguageData));
    result.Append(CreateData(list_Scenedata));
    result.Append(CreateData(list_Enemydata));

    // Kept apart from the tables' result because CreateData() has already logged its own errors;
    // the loop below would otherwise log them a second time.
    DataLoadResult levelResult;
    // Reset first, so a failed reload leaves an empty level asset and not the previous one.
    levelData = {};
    // Read fresh rather than through the parse cache, so a reload sees an edited asset.
    if (std::optional<std::string> text = resources.LoadText(LevelData::kResourcePath)) {
        engine::JsonError error;
        std::optional<nlohmann::json> document = engine::ParseJsonBounded<nlohmann::json>(
            *text, LevelData::kResourcePath, engine::JsonLimits::Document(), error);
        if (!document) {
            levelResult.Add(error.message);
        } else {
            levelData = LevelData::FromJson(*document, LevelData::kResourcePath, levelResult);
        }
    } else {
        levelResult.Add(fmt::format("{}: the level asset could not be read", LevelData::kResourcePath));
    }
    for (const std::string& error : levelResult.errors) {
        engine::log::Error("{}", error);
    }
    result.Append(levelResult);
    loadResult_ = result;
    return result;
}

std::string DataManager::LocalTextFrom(const std::vector<LanguageData>& table, std::string_view id,
                                       int language) {
    // Returning before the search also keeps ids from being reported as missing when no table is
    // loaded at all.
    if (table.empty()) {
        return {};
    }
    const LanguageColumn column = ColumnForLanguage(language);
    for (const LanguageData& row : table) {
        if (row.Id == id) {
            // A row that exists but has no text in this column yields an empty string, with no
            // fallback and no warning.
            return TextInColumn(row, column);
        }
    }
    // Showing the id keeps the label readable to a tester and points at the row to add.
    static std::set<std::string, std::less<>> reported;
    // The set is shared by every table passed in and lasts for the whole process, so an id is
    // reported once even after a reload.
    if (reported.find(id) == reported.end()) {
        reported.emplace(id);
        engine::log::Warning("LanguageData: no row for text id \"{}\"; the id is shown instead", id);
    }
    return std::string(id);
}

std::string DataManager::GetLocalText(std::string_view id) const {
    return LocalTextFrom(list_LanguageData, id, PlayerLanguage());
}

std::string DataManager::LocalNameFrom(const std::vector<LanguageData>& table, std::string_view chinese,
                                       int language) {
    const LanguageColumn column = ColumnForLanguage(language);
    for (const LanguageData& row : table) {
        if (row.Chinese == chinese) {
            const std::string& text = TextInColumn(row, column);
            // Unlike LocalTextFrom(), an untranslated cell falls back to the Chinese name, so a
            // name does not vanish from the screen.
            return text.empty() ? std::string(chinese) : text;
        }
    }
    return std::string(chinese);
}

std::string DataManager::GetLocalName(std::string_view chinese) const {
    return LocalNameFrom(list_LanguageData, chinese, PlayerLanguage());
}

std::string DataManager::GetLocalName(std::string_view pattern, long long number) const {
    return GetLocalName(pattern, std::to_string(number));
}

// The pattern is translated before the value goes in, since the table holds the text with its
// "{}". With a row whose Chinese is "第{}关" and English is "Stage {}", the value 12 gives "Stage
// 12" in English. Only the first "{}" is replaced, and a translation without one is returned
// unchanged.
std::string DataManager::GetLocalName(std::string_view pattern, std::string_view value) const {
    std::string text = GetLocalName(pattern);
    if (const size_t at = text.find("{}"); at != std::string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

}  // namespace reef
