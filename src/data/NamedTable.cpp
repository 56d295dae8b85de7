/*
 * Splits comma-separated text into a header and keyed rows, then stores each cell under its
 * column's name. Parsing stops at the first structural error, with the message in the result and
 * no table returned. Cells stay plain strings here; FillFromTable converts them later and calls
 * ReportCell for a failed conversion that does not abort the table.
 */
#include "src/data/NamedTable.h"

#include "src/data/ReadCSV.h"

namespace reef {

namespace {

// Yields at least one part, so fields[0] exists even for empty text, and "a,,b" gives three parts
// with an empty middle one. Quotes have no special meaning. The parts are views into text, which
// must outlive them.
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

std::optional<NamedTable> ParseNamedTable(std::string_view text, std::string_view where,
                                          DataLoadResult& result) {
    // The line and field views point into this string, so it must stay unchanged once split;
    // whatever the table keeps is copied out of it.
    std::string clean;
    clean.reserve(text.size());
    for (char c : ReadCSV::WithoutBom(text)) {
        // Without this, files with CRLF line ends would carry a '\r' in the last column's name and
        // cells.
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
        // Unnamed columns may repeat, as trailing commas in a header produce them; only real names
        // must be unique.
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
        // Blank lines keep their place in lines, so index plus one is the line number in the file.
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
        // The map remembers the line of each key's first use, for the message. An empty key counts
        // like any other, so a second row without one is rejected.
        if (auto [it, added] = seenKeys.emplace(row.key, line); !added) {
            result.Add(fmt::format("{} line {}: key \"{}\" was already used on line {}", where, line, row.key,
                                   it->second));
            return std::nullopt;
        }
        // A row shorter than the header gets no entry for the missing columns, and FillFromTable
        // then leaves those fields at their defaults.
        for (size_t f = 0; f < fields.size(); ++f) {
            row.cells.emplace(table.columns[f], std::string(fields[f]));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Only logs and adds nothing to a DataLoadResult, so a bad cell reported here does not fail the
// load.
void ReportCell(std::string_view where, int line, std::string_view field, std::string_view value,
                std::string_view type) {
    engine::log::Error("{} line {}: column \"{}\" does not convert; the field keeps its default", where, line,
                       field);
    // Exact texts, these three: tools and people search the log for them.
    engine::log::Error("erro name {}", field);
    engine::log::Error("erro value {}", value);
    engine::log::Error("erro type {}", type);
}

}  // namespace reef
