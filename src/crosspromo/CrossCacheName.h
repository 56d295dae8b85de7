#pragma once
// A promoted game's name comes from the server and names folders and files
// in the cache, so it must stay one plain file name inside the cache.

#include <optional>
#include <string>
#include <string_view>

namespace reef {

// The name the cache uses for `gameName`: characters that file systems or
// shells treat specially (":" and the like, control characters) become "-",
// surrounding spaces and dots go. Nothing (the game is skipped) when the name
// holds a path separator or "..", is empty once cleaned, is longer than
// kMaxCacheNameBytes, or is not valid UTF-8.
std::optional<std::string> SafeCacheName(std::string_view gameName);

inline constexpr size_t kMaxCacheNameBytes = 120;

}  // namespace reef
