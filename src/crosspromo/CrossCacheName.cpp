/*
 * Turns a name from outside into one file name, or refuses it. The steps run in a fixed order:
 * encoding, path separators, replacement, trimming, and last the length, which is therefore
 * measured on the cleaned name.
 */
#include "src/crosspromo/CrossCacheName.h"

namespace reef {

namespace {

bool ValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        // The last byte needed sits at i + extra, so a sequence cut off by the end is refused
        // before the loop can read past it.
        if (extra > 0 && i + extra >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> SafeCacheName(std::string_view gameName) {
    if (!ValidUtf8(gameName)) {
        return std::nullopt;
    }
    if (gameName.find('/') != std::string_view::npos || gameName.find('\\') != std::string_view::npos ||
        gameName.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string name;
    name.reserve(gameName.size());
    for (char ch : gameName) {
        const auto c = static_cast<unsigned char>(ch);
        const bool special = c < 0x20 || c == 0x7F || ch == ':' || ch == '*' || ch == '?' || ch == '"' ||
                             ch == '<' || ch == '>' || ch == '|';
        // Swaps one byte for one byte; the bytes of multi-byte characters are 0x80 or above and
        // pass untouched.
        name.push_back(special ? '-' : ch);
    }
    const auto first = name.find_first_not_of(" .");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = name.find_last_not_of(" .");
    // For " Reef: Deep. " first is 1 and last is 10, which leaves "Reef- Deep".
    name = name.substr(first, last - first + 1);
    if (name.size() > kMaxCacheNameBytes) {
        return std::nullopt;
    }
    return name;
}

}  // namespace reef
