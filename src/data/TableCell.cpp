/*
 * Converts one cell to a number or flag, or to nothing when any part of it does not fit. Spaces
 * and one leading plus are removed first, then from_chars must consume all that remains.
 */
#include "src/data/TableCell.h"

#include <charconv>
#include <cmath>

namespace reef {

namespace {

// Removes spaces only; a tab stays and makes the conversion fail.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// from_chars takes no leading '+'; a table may well write one.
std::string_view WithoutPlus(std::string_view s) {
    // "+5" becomes "5", while "+-5", "++5" and a lone "+" keep their plus, so from_chars rejects
    // them.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') {
        s.remove_prefix(1);
    }
    return s;
}

}  // namespace

std::optional<int> ParseIntCell(std::string_view cell) {
    std::string_view s = WithoutPlus(Trim(cell));
    if (s.empty()) {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An integer too large for int sets ec; "1.5" stops at the point, leaving end short of the
    // cell's end.
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseRealCell(std::string_view cell) {
    std::string_view s = WithoutPlus(Trim(cell));
    if (s.empty()) {
        return std::nullopt;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", hence the finiteness test.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseFlagCell(std::string_view cell) {
    std::optional<int> value = ParseIntCell(cell);
    if (!value) {
        return std::nullopt;
    }
    return *value == 1;
}

}  // namespace reef
