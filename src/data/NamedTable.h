#pragma once
// A table read by the names in its header line: rows of cells by column name,
// and the records filled from them. Apart from DataManager so its reader can
// be tested and fuzzed without a world.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "src/data/DataLoadResult.h"
#include "src/data/FieldBinding.h"

namespace reef {

// One data row of a named-column table: its key (first field), its line in
// the file, and each cell under its column name.
struct NamedRow {
    std::string key;
    int line = 0;
    std::map<std::string, std::string, std::less<>> cells;
};

struct NamedTable {
    std::vector<std::string> columns;
    std::vector<NamedRow> rows;
};

// The table in `text`; nothing when it is an error of the file (no header, a
// column named twice, a repeated key, more fields than the header, past the
// row and column bounds), added to `result` with `where` and the line. Blank
// and comma-only rows are skipped.
std::optional<NamedTable> ParseNamedTable(std::string_view text, std::string_view where,
                                          DataLoadResult& result);

// Writes the three lines of a cell that did not convert.
void ReportCell(std::string_view where, int line, std::string_view field, std::string_view value,
                std::string_view type);

// Fills `list` from the table's rows; a table without a column the game reads,
// or with an unknown enum member, fills nothing and says so in the result.
template <typename T>
DataLoadResult FillFromTable(const NamedTable& table, std::string_view where, std::vector<T>& list) {
    DataLoadResult result;
    for (const FieldBinding<T>& field : T::Fields()) {
        if (field.required &&
            std::find(table.columns.begin(), table.columns.end(), field.name) == table.columns.end()) {
            result.Add(
                fmt::format("{}: the header has no column \"{}\", which the game reads; the table is not "
                            "loaded",
                            where, field.name));
        }
    }
    if (!result.ok()) {
        return result;
    }
    std::vector<T> records;
    for (const NamedRow& row : table.rows) {
        T record;
        for (const FieldBinding<T>& field : T::Fields()) {
            auto cell = row.cells.find(field.name);
            if (cell == row.cells.end()) {
                continue;
            }
            const AssignResult assigned = Assign(record, field, cell->second);
            if (assigned == AssignResult::Ok) {
                continue;
            }
            if (assigned == AssignResult::Clamped) {
                engine::log::Error("{} line {}, column \"{}\": {} is outside {}; read as the nearest", where,
                                   row.line, field.name, cell->second, RangeText(field));
                continue;
            }
            if (IsEnumField(field)) {
                result.Add(
                    fmt::format("{} line {}, column \"{}\": \"{}\" is not a {} member (matched exactly)",
                                where, row.line, field.name, cell->second, FieldTypeName(field)));
                return result;
            }
            ReportCell(where, row.line, field.name, cell->second, FieldTypeName(field));
        }
        records.push_back(std::move(record));
    }
    list = std::move(records);
    return result;
}

// The same from a table's text; every error is also logged.
template <typename T>
DataLoadResult CreateFromText(std::string_view text, std::string_view where, std::vector<T>& list) {
    DataLoadResult result;
    list.clear();
    if (std::optional<NamedTable> table = ParseNamedTable(text, where, result)) {
        result.Append(FillFromTable(*table, where, list));
    }
    for (const std::string& error : result.errors) {
        engine::log::Error("{}", error);
    }
    return result;
}

}  // namespace reef
