#pragma once
// Records from a table read by position: the first kept line is the header,
// every later one fills a record from its columns in binding order. Apart
// from MyData so its reader can be tested and fuzzed without a world.

#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "src/data/DataLoadResult.h"
#include "src/data/FieldBinding.h"
#include "src/data/ReadCSV.h"

namespace reef {

// One record per good data row; every bad cell is added to `result` with file,
// line, column and value, and its row is left out. A number outside its column's
// limits is read as the nearest limit and logged.
template <typename T>
std::vector<T> ParsePositionalRows(std::string_view path, std::string_view text, DataLoadResult& result) {
    std::vector<T> records;
    const auto& columns = T::Columns();
    std::vector<CsvRow> rows = ReadCSV::ReadNumbered(text);
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        T record;
        bool good = true;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c >= row.fields.size()) {
                result.Add(fmt::format("{} line {}: column {} \"{}\" is missing (the row has {} fields)",
                                       path, row.line, c + 1, columns[c].name, row.fields.size()));
                good = false;
                break;
            }
            const AssignResult assigned = Assign(record, columns[c], row.fields[c]);
            if (assigned == AssignResult::Clamped) {
                // The table's own limits hold: the row loads with the nearest allowed value.
                engine::log::Error("{} line {}, column {} \"{}\": {} is outside {}; read as the nearest",
                                   path, row.line, c + 1, columns[c].name, row.fields[c],
                                   RangeText(columns[c]));
            } else if (assigned != AssignResult::Ok) {
                result.Add(fmt::format("{} line {}, column {} \"{}\": \"{}\" is not a valid {}", path,
                                       row.line, c + 1, columns[c].name, row.fields[c],
                                       FieldTypeName(columns[c])));
                good = false;
            }
        }
        if (good) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

}  // namespace reef
