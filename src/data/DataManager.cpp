#include "src/data/DataManager.h"

#include <set>

#include "engine/io/Environment.h"
#include "engine/io/JsonReader.h"
#include "engine/io/Resources.h"
#include "src/data/Language.h"
#include "src/data/ReadCSV.h"

namespace reef {

namespace {

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

std::optional<NamedTable> DataManager::ParseNamedTable(std::string_view text, std::string_view where,
                                                       DataLoadResult& result) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : ReadCSV::WithoutBom(text)) {
        if (c != '\r') {
            clean.push_back(c);
        }
    }
    std::vector<std::string_view> lines = SplitAt(clean, '\n');
    size_t headerIndex = 0;
    while (headerIndex < lines.size() && lines[headerIndex].empty()) {
        ++headerIndex;
    }
    if (headerIndex == lines.size()) {
        result.Add(fmt::format("{}: the table has no header line", where));
        return std::nullopt;
    }
    NamedTable table;
    std::map<std::string, size_t, std::less<>> seenColumns;
    const std::vector<std::string_view> names = SplitAt(lines[headerIndex], ',');
    if (names.size() > ReadCSV::kMaxFields) {
        result.Add(fmt::format("{} line {}: the header names {} columns, more than the {} a table may have",
                               where, headerIndex + 1, names.size(), ReadCSV::kMaxFields));
        return std::nullopt;
    }
    for (std::string_view name : names) {
        if (!name.empty() && !seenColumns.emplace(std::string(name), table.columns.size()).second) {
            result.Add(fmt::format("{} line {}: the header names column \"{}\" twice", where, headerIndex + 1,
                                   name));
            return std::nullopt;
        }
        table.columns.emplace_back(name);
    }
    std::map<std::string, int, std::less<>> seenKeys;
    for (size_t i = headerIndex + 1; i < lines.size(); ++i) {
        // Blank rows, as spreadsheets leave them (empty, or nothing but commas), hold no record.
        if (lines[i].find_first_not_of(',') == std::string_view::npos) {
            continue;
        }
        const int line = static_cast<int>(i + 1);
        if (table.rows.size() == ReadCSV::kMaxRows) {
            result.Add(fmt::format("{} line {}: more than {} rows", where, line, ReadCSV::kMaxRows));
            return std::nullopt;
        }
        std::vector<std::string_view> fields = SplitAt(lines[i], ',');
        if (fields.size() > table.columns.size()) {
            result.Add(fmt::format("{} line {}: {} fields, but the header names {} columns", where, line,
                                   fields.size(), table.columns.size()));
            return std::nullopt;
        }
        NamedRow row;
        row.key = std::string(fields[0]);
        row.line = line;
        if (auto [it, added] = seenKeys.emplace(row.key, line); !added) {
            result.Add(fmt::format("{} line {}: key \"{}\" was already used on line {}", where, line, row.key,
                                   it->second));
            return std::nullopt;
        }
        for (size_t f = 0; f < fields.size(); ++f) {
            row.cells.emplace(table.columns[f], std::string(fields[f]));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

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

void DataManager::ReportCell(std::string_view where, int line, std::string_view field, std::string_view value,
                             std::string_view type) {
    engine::log::Error("{} line {}: column \"{}\" does not convert; the field keeps its default", where, line,
                       field);
    // Exact texts, these three: tools and people search the log for them.
    engine::log::Error("erro name {}", field);
    engine::log::Error("erro value {}", value);
    engine::log::Error("erro type {}", type);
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
    resources_ = &resources;
    DataLoadResult result;
    result.Append(CreateData(list_TrophyData));
    result.Append(CreateData(list_WeaponData));
    result.Append(CreateData(list_LanguageData));
    result.Append(CreateData(list_Scenedata));
    result.Append(CreateData(list_Enemydata));

    DataLoadResult levelResult;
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
    if (table.empty()) {
        return {};
    }
    const LanguageColumn column = ColumnForLanguage(language);
    for (const LanguageData& row : table) {
        if (row.Id == id) {
            return TextInColumn(row, column);
        }
    }
    // Showing the id keeps the label readable to a tester and points at the row to add.
    static std::set<std::string, std::less<>> reported;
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
            return text.empty() ? std::string(chinese) : text;
        }
    }
    return std::string(chinese);
}

std::string DataManager::GetLocalName(std::string_view chinese) const {
    return LocalNameFrom(list_LanguageData, chinese, PlayerLanguage());
}

std::string DataManager::GetLocalName(std::string_view pattern, long long number) const {
    std::string text = GetLocalName(pattern);
    if (const size_t at = text.find("{}"); at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

}  // namespace reef
