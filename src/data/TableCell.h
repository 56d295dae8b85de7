#pragma once
// Strict conversion of one table cell: the whole cell must be the number, so
// "1.5" is not an integer and "12abc" is not a number at all.

#include <optional>
#include <string_view>

namespace reef {

// A decimal integer with an optional sign; spaces around it are allowed.
std::optional<int> ParseIntCell(std::string_view cell);
// A finite decimal number with a point as decimal separator; spaces around it are allowed.
std::optional<double> ParseRealCell(std::string_view cell);
// An integer where exactly 1 means true and every other integer false.
std::optional<bool> ParseFlagCell(std::string_view cell);

}  // namespace reef
