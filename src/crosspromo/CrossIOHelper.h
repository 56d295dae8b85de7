#pragma once
// File operations of the cross-promotion save: whole-text reads, JSON in and
// out, and writes that replace a file atomically (a temporary beside it,
// then a rename), so a crash mid-write never leaves half a file.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace reef {

struct CrossIOHelper {
    static bool IsFileExists(const std::string& name);
    static bool IsDirectoryExists(const std::string& name);
    // Creates or replaces the file with the text; false (logged) on failure.
    static bool CreateFile(const std::string& name, const std::string& content);
    // Only when missing; false (logged) when it cannot be made.
    static bool CreateDirectory(const std::string& name);
    // Serialises `object` and replaces the file with it.
    static bool SetData(const std::string& name, const nlohmann::ordered_json& object);

    enum class ReadResult { Read, Empty, Missing, Unreadable, Malformed };
    // The file's JSON. Empty or missing content gives nothing; a file that
    // cannot be read or parsed gives nothing and says why in `error`.
    static ReadResult GetData(const std::string& name, nlohmann::json& out, std::string& error);

    static std::string SerializeObject(const nlohmann::ordered_json& object);
    static std::optional<nlohmann::json> DeserializeObject(const std::string& text, std::string& error);
};

}  // namespace reef
