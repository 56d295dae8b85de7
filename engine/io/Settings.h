#pragma once
// The settings file: JSON keys with defaults shipped in assets/settings.json,
// the choices the game writes itself (the data folder's settings.json), a user
// file layered over them (--settings FILE) and single keys set on the command
// line (--set key=value). A bad file is reported and ignored.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
public:
    // Layers the file's keys over the current ones; false (logged) when it cannot be read or parsed.
    bool LoadFile(const std::filesystem::path& file);
    // The same for a file's text; `where` names it in messages.
    bool LoadText(std::string_view text, const std::string& where);
    // "key=value": the value is read as JSON when it parses, else taken as text.
    bool ApplyOverride(std::string_view assignment);
    void Set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
    bool Has(const std::string& key) const { return values_.contains(key); }

    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    double GetDouble(const std::string& key, double fallback = 0) const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    const nlohmann::json& values() const { return values_; }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

// Writes `key` = `value` into the settings file `file`, keeping its other keys (a missing
// file is made). A file that holds no settings object is left as it is and nothing is
// written: false, logged. The file is replaced whole, never left half written.
bool StoreSettingInFile(const std::filesystem::path& file, const std::string& key,
                        const nlohmann::json& value);

}  // namespace engine
