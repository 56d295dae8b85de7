#pragma once
// The one way a JSON file or text from outside is read: every parse and range
// fault of the library is caught, and nesting depth, size and member counts
// are bounded, so no document can crash, hang or exhaust the game. A refused
// text comes back as a message naming the source and the place in it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    size_t maxBytes = size_t{16} << 20;
    // Levels of arrays and objects; copies and writers of a value recurse this deep.
    size_t maxDepth = 128;
    // Members of one object and items of one array.
    size_t maxMembers = 10000;
    size_t maxItems = 200000;

    // Small records: settings, the SDK configuration, a save, an input script.
    static JsonLimits Record() { return {size_t{4} << 20, 64, 10000, 200000}; }
    // Scene and prefab documents, whose object trees nest.
    static JsonLimits Document() { return {}; }
};

enum class JsonFault {
    None,
    // Not JSON, or a number JSON can write but no double can hold.
    Syntax,
    // Well-formed, but past one of the limits.
    Limit,
    // Missing, unreadable, not a regular file, or out of memory.
    Io,
};

struct JsonError {
    JsonFault fault = JsonFault::None;
    // "<where>: <what> at <place>"; never quotes the text itself, which may carry identifiers.
    std::string message;
};

// Parses one JSON document; nothing (with `error` filled) when it is refused.
template <typename BasicJson>
std::optional<BasicJson> ParseJsonBounded(std::string_view text, std::string_view where,
                                          const JsonLimits& limits, JsonError& error);

// The same for a whole file; a file over the size limit is not read at all.
template <typename BasicJson>
std::optional<BasicJson> ReadJsonFile(const std::filesystem::path& file, const JsonLimits& limits,
                                      JsonError& error);

// Reads a regular file of at most `maxBytes`; FIFOs, devices and folders are refused
// without blocking. False with the reason in `error`.
bool ReadFileBounded(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                     std::string& error);

extern template std::optional<nlohmann::json> ParseJsonBounded<nlohmann::json>(std::string_view,
                                                                               std::string_view,
                                                                               const JsonLimits&, JsonError&);
extern template std::optional<nlohmann::ordered_json> ParseJsonBounded<nlohmann::ordered_json>(
    std::string_view, std::string_view, const JsonLimits&, JsonError&);
extern template std::optional<nlohmann::json> ReadJsonFile<nlohmann::json>(const std::filesystem::path&,
                                                                           const JsonLimits&, JsonError&);
extern template std::optional<nlohmann::ordered_json> ReadJsonFile<nlohmann::ordered_json>(
    const std::filesystem::path&, const JsonLimits&, JsonError&);

}  // namespace engine
