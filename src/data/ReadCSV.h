#pragma once
// Splits the text of a shipped comma-separated table into rows of fields.
// No quoting: a field never holds a comma. Control characters are dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reef {

// One kept line of a table: its 1-based line number in the text (for error
// messages) and its fields.
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

class ReadCSV {
public:
    using Rows = std::vector<std::vector<std::string>>;

    // No shipped table comes near these; past them a table is cut, with a message.
    static constexpr size_t kMaxRows = 100000;
    static constexpr size_t kMaxFields = 256;

    // Every line from the first, all fields, skipping empty and comma-only lines.
    static Rows Read(std::string_view content);
    // startRow and endRow are 1-based line numbers (endRow -1: to the last line);
    // startColumn is accepted and ignored; endColumn -1 keeps every field,
    // otherwise each row gets exactly that many. jumpVoidWrite also skips
    // lines made of commas only.
    static Rows Read(std::string_view content, int startRow, int startColumn, int endRow, int endColumn,
                     bool jumpVoidWrite);
    // The same walk, keeping the line number of every row.
    static std::vector<CsvRow> ReadNumbered(std::string_view content, int startRow = 1, int endRow = -1,
                                            int endColumn = -1, bool jumpVoidWrite = true);

    // Drops every character below code 32 and code 127 (CR of CR-LF ends, tabs).
    static std::string CleanLine(std::string_view line);
    // The text without a leading UTF-8 byte-order mark.
    static std::string_view WithoutBom(std::string_view content);
    // Splits at every comma; empty fields stay. The last of `maxFields` fields holds the rest of the line.
    static std::vector<std::string> SplitFields(std::string_view line, size_t maxFields = SIZE_MAX);
};

}  // namespace reef
