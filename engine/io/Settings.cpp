/*
 * Keeps settings as JSON values by key and hands them out typed. LoadFile and LoadText merge whole
 * objects into values_, and ApplyOverride sets a single key, so whichever runs last wins. The
 * getters return the fallback silently for a missing key and with a warning for a value of the
 * wrong type. StoreSettingInFile works on a file alone and changes no loaded Settings.
 */
#include "engine/io/Settings.h"

#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonReader.h"

namespace engine {

namespace {

// A value quoted in a warning: never throws on bytes that are no UTF-8 (a --set
// text may hold any), and is cut short.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}

}  // namespace

bool Settings::LoadFile(const std::filesystem::path& file) {
    std::string text;
    std::string why;
    // Read as text first so that files and in-memory text share the parsing and merging in
    // LoadText.
    if (!ReadFileBounded(file, JsonLimits::Record().maxBytes, text, why)) {
        log::Error("settings file refused: {}; defaults stay", why);
        return false;
    }
    return LoadText(text, file.string());
}

bool Settings::LoadText(std::string_view text, const std::string& where) {
    JsonError error;
    std::optional<nlohmann::json> parsed =
        ParseJsonBounded<nlohmann::json>(text, where, JsonLimits::Record(), error);
    if (!parsed) {
        log::Error("settings file refused: {}; defaults stay", error.message);
        return false;
    }
    const nlohmann::json& doc = *parsed;
    // Checked before values_ is touched, so a refused document changes nothing.
    if (!doc.is_object()) {
        log::Error("settings file {} must hold a JSON object; defaults stay", where);
        return false;
    }
    // Merges top-level keys only: {"a":1,"b":2} followed by {"b":3} leaves a at 1 and b at 3. A
    // nested object replaces the earlier one whole.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        values_[it.key()] = it.value();
    }
    return true;
}

bool StoreSettingInFile(const std::filesystem::path& file, const std::string& key,
                        const nlohmann::json& value) {
    namespace fs = std::filesystem;
    nlohmann::json doc = nlohmann::json::object();
    std::error_code ec;
    if (fs::exists(file, ec)) {
        JsonError error;
        std::optional<nlohmann::json> parsed =
            ReadJsonFile<nlohmann::json>(file, JsonLimits::Record(), error);
        // Going on with an empty object here would wipe out every other setting in a file that
        // merely has a typing mistake.
        if (!parsed || !parsed->is_object()) {
            log::Error("setting \"{}\" not stored: {} holds no settings object ({}); it is left as it is",
                       key, file.string(), parsed ? "not an object" : error.message);
            return false;
        }
        doc = std::move(*parsed);
    }
    // The rest of the document is written back with the new value, so other keys survive.
    doc[key] = value;
    // Written as the save is: a planted settings.json.tmp (a symlink, a FIFO) is removed, never followed.
    std::string why;
    if (!WriteFileAtomically(file, doc.dump(2) + "\n", why)) {
        log::Error("setting \"{}\" not stored: {}", key, why);
        return false;
    }
    return true;
}

bool Settings::ApplyOverride(std::string_view assignment) {
    // Splits at the first equals sign: "a=b=c" sets "a" to "b=c". An empty key is refused.
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        log::Error("setting \"{}\" must look like key=value", assignment);
        return false;
    }
    std::string key(assignment.substr(0, eq));
    std::string text(assignment.substr(eq + 1));
    JsonError error;
    // The value is tried as JSON first: volume=0.5 stores a number and mute=true a boolean, while
    // name=abc is no JSON and falls through to plain text.
    std::optional<nlohmann::json> value =
        ParseJsonBounded<nlohmann::json>(text, "--set " + key, JsonLimits::Record(), error);
    if (value) {
        values_[key] = std::move(*value);
    } else if (error.fault == JsonFault::Syntax) {
        // Numbers too big for a double land here too: 1e400 is a Syntax fault and is stored as
        // text, so GetDouble would warn and fall back.
        values_[key] = std::move(text);
    } else {
        // JSON, but past the limits: taking it as text would hide the mistake.
        log::Error("setting refused: {}", error.message);
        return false;
    }
    return true;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        log::Warning("setting \"{}\" should be text, found {}; using \"{}\"", key, Shown(*it), fallback);
        return fallback;
    }
    return it->get<std::string>();
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    // Unsigned is tested first because is_number_integer is true for unsigned values as well. Read
    // as int64_t, 18446744073709551615 would turn into -1 and pass the range check. Floats fail
    // even when whole, so 5.0 gives the fallback.
    const bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                      : it->is_number_integer()
                          ? it->get<int64_t>() >= INT_MIN && it->get<int64_t>() <= INT_MAX
                          : false;
    if (!fits) {
        log::Warning("setting \"{}\" should be an integer that fits 32 bits, found {}; using {}", key,
                     Shown(*it), fallback);
        return fallback;
    }
    return it->get<int>();
}

double Settings::GetDouble(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    // Integers pass too: a stored 3 comes back as 3.0.
    if (!it->is_number()) {
        log::Warning("setting \"{}\" should be a number, found {}; using {}", key, Shown(*it), fallback);
        return fallback;
    }
    return it->get<double>();
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    // No conversion from other types: 1 or the text "true" gives the fallback.
    if (!it->is_boolean()) {
        log::Warning("setting \"{}\" should be true or false, found {}; using {}", key, Shown(*it), fallback);
        return fallback;
    }
    return it->get<bool>();
}

}  // namespace engine
