/*
 * Turns table text into cleaned rows in one walk over its lines. The byte-order mark goes first;
 * then a line is stripped of control characters, tested for emptiness, split at commas and brought
 * to the wanted width. Both Read overloads end in ReadNumbered and drop the line numbers, so
 * skipping and limits are decided there alone. No state is kept between calls.
 */
#include "src/data/ReadCSV.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace reef {

namespace {

// The pieces are views into content, which must outlive them. A closing newline yields one more,
// empty piece, and empty text gives a single empty line.
std::vector<std::string_view> SplitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string_view ReadCSV::WithoutBom(std::string_view content) {
    // Editors that save "UTF-8 with BOM" would otherwise glue the mark to the first header name.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // substr clips at the end of the text, so content shorter than three bytes simply compares
    // unequal.
    if (content.substr(0, kBom.size()) == kBom) {
        content.remove_prefix(kBom.size());
    }
    return content;
}

std::string ReadCSV::CleanLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        // Byte-wise is safe for UTF-8: every byte of a multi-byte character is 128 or above.
        auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code != 127) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> ReadCSV::SplitFields(std::string_view line, size_t maxFields) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        // With maxFields 3, "a,b,c,d" gives "a", "b" and "c,d": the last allowed field takes the
        // rest, commas included. A maxFields of 0 never matches here and so sets no limit.
        if (comma == std::string_view::npos || fields.size() + 1 == maxFields) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

std::vector<CsvRow> ReadCSV::ReadNumbered(std::string_view content, int startRow, int endRow, int endColumn,
                                          bool jumpVoidWrite) {
    std::vector<CsvRow> rows;
    std::vector<std::string_view> lines = SplitLines(WithoutBom(content));
    const int lineCount = static_cast<int>(lines.size());
    int last = endRow < 0 ? lineCount : endRow;
    if (last > lineCount) {
        engine::log::Warning("ReadCSV: endRow {} is past the last line {}; reading to the last line", endRow,
                             lineCount);
        last = lineCount;
    }
    // Skipped lines still advance number, so messages name the line as counted in the text. A
    // startRow below 1 is raised to 1, because lines is indexed by number - 1.
    for (int number = std::max(startRow, 1); number <= last; ++number) {
        std::string line = CleanLine(lines[static_cast<size_t>(number - 1)]);
        if (line.empty()) {
            continue;
        }
        if (jumpVoidWrite && line.find_first_not_of(',') == std::string::npos) {
            continue;
        }
        // Tested after the skips, so blank lines neither count toward the limit nor set off the
        // message.
        if (rows.size() == kMaxRows) {
            engine::log::Error("ReadCSV: more than {} rows; line {} and those after it are left out",
                               kMaxRows, number);
            break;
        }
        // One more than kept, to tell a line that has too many.
        CsvRow row{number, SplitFields(line, kMaxFields + 1)};
        if (row.fields.size() > kMaxFields) {
            engine::log::Error("ReadCSV: line {} has more than {} fields; the ones after them are left out",
                               number, kMaxFields);
            // The split allowed 257 fields, so the 257th holds all the surplus text and is dropped
            // here.
            row.fields.resize(kMaxFields);
        }
        if (endColumn >= 0) {
            if (static_cast<int>(row.fields.size()) < endColumn) {
                // Padded rather than dropped, so the caller still sees the row and can report the gap.
                engine::log::Error("ReadCSV: line {} has {} fields, {} were asked for; the rest are empty",
                                   number, row.fields.size(), endColumn);
            }
            // Cuts a longer row as well as padding a shorter one with empty strings.
            row.fields.resize(static_cast<size_t>(endColumn));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

ReadCSV::Rows ReadCSV::Read(std::string_view content, int startRow, int /*startColumn*/, int endRow,
                            int endColumn, bool jumpVoidWrite) {
    Rows out;
    for (CsvRow& row : ReadNumbered(content, startRow, endRow, endColumn, jumpVoidWrite)) {
        out.push_back(std::move(row.fields));
    }
    return out;
}

ReadCSV::Rows ReadCSV::Read(std::string_view content) {
    return Read(content, 1, 0, -1, -1, true);
}

}  // namespace reef
